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

// Ids of the integer-keyed parameters of setParameter() and parameter().
// The numbers are what a host sends: never renumber. Results (16 to 19,
// 32 to 34) can only be read; the others can only be set, except the plate
// and machine sizes (4, 5, 6, 15), which read back what was set.
namespace QGX_Parameter {
enum Id : int {
    CodeRatio = 0,         // factor applied to every coordinate written
    Decimals = 1,          // digits after the decimal point of every coordinate
    Param2 = 2,            // stored only
    Param3 = 3,            // stored only (text)
    PlateLength = 4,       // plate length, mm
    PlateWidth = 5,        // plate width, mm
    Thickness = 6,         // plate thickness, mm
    Material = 7,          // material name (text)
    FilePath = 8,          // the program to write or read (text)
    Param9 = 9,            // stored only, 1 until set
    Param10 = 10,          // stored only
    MachineWidth = 15,     // working width of the machine (families 2 and 4), mm
    TotalCutLength = 16,   // result
    TotalRapidLength = 17, // result
    SpareLength = 18,      // result, always 0
    TotalMarkLength = 19,  // result
    CutSpeed = 20,         // metres per minute
    RapidSpeed = 21,       // metres per minute
    PathMarkSpeed = 22,    // metres per minute
    MarkSpeed = 23,        // metres per minute
    PathMarkerX = 24,      // offset of the path marker, for reading programs back
    PathMarkerY = 25,      // offset of the path marker, for reading programs back
    TextMarkerX = 26,      // offset of the text marker, for reading programs back
    TextMarkerY = 27,      // offset of the text marker, for reading programs back
    CheckPlate = 28,       // trace the sheet with traverses first (bool)
    ReturnToOrigin = 29,   // end with a traverse back to the origin (bool)
    Param30 = 30,          // stored only (bool)
    Param31 = 31,          // stored only
    PierceCount = 32,      // result
    LineTally = 33,        // result
    SpareCount = 34,       // result, always 0
    TorchOffsetY = 35,     // Y from the origin to the torch after the highest nozzle distance
};
} // namespace QGX_Parameter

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
