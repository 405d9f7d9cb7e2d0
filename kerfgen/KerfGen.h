/*
 * Declares the plug-in class that Qt's plug-in loader exposes through QL_GcodeInterface. Its
 * configuration and counters are fields of the object, the short getters return those fields
 * directly, and the remaining interface methods are defined out of line.
 */
#pragma once

#include "QL_GcodeInterface.h"

#include <QObject>

// The cutting-program plug-in object: one per process, holding the whole
// configuration and the counters of the last program.
class KerfGen : public QObject, public QL_GcodeInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.quorlex.gcode")
    Q_INTERFACES(QL_GcodeInterface)

public:
    KerfGen() = default;

    void setMachineType(int type) override;
    QString &setFileName(const QString &path) override;
    void setSheet(Shx_Container *sheet) override;
    void setOrigin(const Shx_Point &point) override;
    QStringList machineTypeNames() override;
    QString machineTypeName() override;
    double defaultCodeRatio(int type) override;
    int machineFamily(int type) override;
    // These getters return plain fields with no extra work; setSheet sets the counters back to
    // zero.
    int machineType() override { return m_machineType; }
    double cutLength() override { return m_cutLength; }
    double rapidLength() override { return m_rapidLength; }
    double markLength() override { return m_markLength; }
    int pierceCount() override { return m_pierceCount; }
    int lineCount() override { return m_lineCount; }
    bool showSettingDialog() override;
    void setParameters(const QVariantMap &settings) override;
    bool writeProgram(const QList<ContourRecord *> &marks, const QList<ContourRecord *> &parts) override;
    bool readProgram(Shx_Container **result) override;
};
