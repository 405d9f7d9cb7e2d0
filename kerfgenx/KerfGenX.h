#pragma once

#include "QL_GcodeXInterface.h"

#include <QObject>

// The cutting-machine plug-in object: one per process, holding every
// setting, the geometry handed over by the host, the program origin and the
// totals of the last program. The field order follows the host contract.
class KerfGenX : public QObject, public QL_GcodeXInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.quorlex.gcode" FILE "kerfgenx.json")
    Q_INTERFACES(QL_GcodeXInterface)

public:
    KerfGenX();

    QStringList machineList() override;
    void setMachineType(int type) override;
    int machineType() override { return m_machineType; }
    QString machineName(int index) override;
    void setGeometry(Shx_Container *container) override;
    void setOrigin(const Shx_Point &point) override;
    bool execSettingsDialog() override;
    void setExtraMap(const QMap<int, double> &map) override;
    void setNozzleMap(const QMap<int, double> &map) override;
    QMap<int, double> nozzleMap() override { return m_nozzleMap; }
    void setParameters(const QMap<int, QVariant> &parameters) override;
    void setParameter(int id, const QVariant &value) override;
    QVariant parameter(int id) override;
    double interfaceVersion() override { return 1.0; }
    int pluginKind() override { return 2; }
    bool writeProgram(const QList<QGX_Task *> &tasks) override;
    bool readProgram(Shx_Container **out) override;
    void setHostData(void *data) override { m_hostData = data; }
    void *hostData() override { return m_hostData; }

    int m_machineType = 0;         // family 1..4
    double cutSpeed = 0.0;         // metres per minute
    double rapidSpeed = 0.0;
    double pathMarkSpeed = 0.0;
    double markSpeed = 0.0;
    double param2 = 0.0;
    double codeRatio = 1.0;
    int decimals = 0;
    bool checkPlate = false;
    bool returnToOrigin = false;
    bool param30 = false;
    double totalCutLength = 0.0;
    double totalRapidLength = 0.0;
    double spareLength = 0.0;
    double totalMarkLength = 0.0;
    int pierceCount = 0;
    int lineTally = 0;
    int spareCount = 0;
    Shx_Point pointA{0.0, 0.0, 0.0}; // path marker offset from the torch
    Shx_Point pointB{0.0, 0.0, 0.0}; // text marker offset from the torch
    QString filePath;
    QString param3;
    Shx_Container *geometry = nullptr; // the host's sheet; not owned
    Shx_Point origin{0.0, 0.0, 0.0};
    double plateLength = 0.0;
    double plateWidth = 0.0;
    double thickness = 0.0;
    double machineWidth = 0.0;
    QString material;
    int param9 = 1;
    double param10 = 0.0;
    double usedArea = 0.0;
    double partsWeight = 0.0;
    double param31 = 0.0;
    double smallArea = 0.0; // m^2, from the part-area dialog
    double middleArea = 0.0;
    double largeArea = 0.0;
    QMap<int, double> m_nozzleMap; // torch k -> home distance to torch k + 1
    QMap<int, double> extraMap;    // torch k -> plan spacing to torch k + 1, 0 = idle
    double param35 = 0.0;
    void *m_hostData = nullptr; // the host's speed table; not owned
};
