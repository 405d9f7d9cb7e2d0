#pragma once

#include "ContourRecord.h"
#include "Shx_Container.h"
#include "Shx_Point.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtPlugin>

// The interface the host drives the cutting-program plug-in through. The
// order of the operations and of the fields is a binary contract with a host
// compiled separately: never reorder, insert or remove anything here. There is
// no virtual destructor; the plug-in object is owned by the plug-in instance.
class QL_GcodeInterface {
public:
    virtual void setMachineType(int type) = 0;
    virtual QString &setFileName(const QString &path) = 0;
    virtual void setSheet(Shx_Container *sheet) = 0;
    virtual void setOrigin(const Shx_Point &point) = 0;
    virtual QStringList machineTypeNames() = 0;
    virtual QString machineTypeName() = 0;
    virtual double defaultCodeRatio(int type) = 0;
    virtual int machineFamily(int type) = 0;
    virtual int machineType() = 0;
    virtual double cutLength() = 0;
    virtual double rapidLength() = 0;
    virtual double markLength() = 0;
    virtual int pierceCount() = 0;
    virtual int lineCount() = 0;
    virtual bool showSettingDialog() = 0;
    virtual void setParameters(const QVariantMap &settings) = 0;
    virtual bool writeProgram(const QList<ContourRecord *> &marks, const QList<ContourRecord *> &parts) = 0;
    virtual bool readProgram(Shx_Container **result) = 0;

    // Configuration and counters of the last program.
    int m_machineType = 0;
    double m_cutLength = 0.0;
    double m_rapidLength = 0.0;
    double m_markLength = 0.0;
    int m_pierceCount = 0;
    int m_lineCount = 0;
    int contourCounter = 0;
    double warmupTime = 0.0;
    int partNumber = 0;
    double codeRatio = 1.0;
    unsigned int decimals = 0;
    bool checkPlate = false;
    bool returnHome = false;
    bool ignoreCompensation = false;
    Shx_Point origin{0.0, 0.0, 0.0};
    Shx_Point markOffset{0.0, 0.0, 0.0};
    QString fileName;
    QString backend;
    Shx_Container *sheet = nullptr;
    double sheetWidth = 0.0;
    double sheetHeight = 0.0;
    double thickness = 0.0;
    double speedCut = 0.0;
    double speedMove = 0.0;
    double speedMark = 0.0;
    // Material, process, nozzle and tool codes of the dialect 74 dialog.
    int xcssParams[4] = {0, 0, 0, 0};
    // Small, middle and large area bounds (m^2) of the part-area dialog.
    double areaParams[3] = {0.0, 0.0, 0.0};

protected:
    QL_GcodeInterface() = default;
    ~QL_GcodeInterface() = default;
};

#define QL_GcodeInterface_iid "org.quorlex.gcodeinterface/1.0"
Q_DECLARE_INTERFACE(QL_GcodeInterface, QL_GcodeInterface_iid)
