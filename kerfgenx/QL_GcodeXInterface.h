#pragma once

#include "Shx_Container.h"
#include "Shx_Point.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtPlugin>

class QGX_Task;

// The interface the host drives the cutting-machine plug-in through. The
// order of the operations is a binary contract with a host compiled
// separately: never reorder, insert or remove anything here. It has no
// fields and no virtual destructor; the plug-in object is owned by the
// plug-in instance.
class QL_GcodeXInterface {
public:
    virtual QStringList machineList() = 0;
    virtual void setMachineType(int type) = 0;
    virtual int machineType() = 0;
    virtual QString machineName(int index) = 0;
    virtual void setGeometry(Shx_Container *geometry) = 0;
    virtual void setOrigin(const Shx_Point &point) = 0;
    virtual bool execSettingsDialog() = 0;
    virtual void setExtraMap(const QMap<int, double> &map) = 0;
    virtual void setNozzleMap(const QMap<int, double> &map) = 0;
    virtual QMap<int, double> nozzleMap() = 0;
    virtual void setParameters(const QMap<int, QVariant> &parameters) = 0;
    virtual void setParameter(int id, const QVariant &value) = 0;
    virtual QVariant parameter(int id) = 0;
    virtual double interfaceVersion() = 0;
    virtual int pluginKind() = 0;
    virtual bool writeProgram(const QList<QGX_Task *> &tasks) = 0;
    virtual bool readProgram(Shx_Container **out) = 0;
    virtual void setHostData(void *data) = 0;
    virtual void *hostData() = 0;

protected:
    QL_GcodeXInterface() = default;
    ~QL_GcodeXInterface() = default;
};

#define QL_GcodeXInterface_iid "org.quorlex.gcodexinterface/1.0"
Q_DECLARE_INTERFACE(QL_GcodeXInterface, QL_GcodeXInterface_iid)
