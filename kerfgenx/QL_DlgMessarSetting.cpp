/*
 * Edits the distances of torches 4 to 13 held in the shared settings store. The constructor loads
 * each stored text into its line edit, nozzleMap converts the edits to numbers, and accept writes
 * the texts back unconverted. Each access selects the group first and clears it afterwards.
 */
#include "QL_DlgMessarSetting.h"

#include "SettingsStore.h"
#include "ui_QL_DlgMessarSetting.h"

namespace {

const char kGroup[] = "/MessarSetting";
const char kDefaultDistance[] = "100.0";
constexpr int kFirstTorch = 4;
constexpr int kLastTorch = 13;

QString distanceKey(int torch)
{
    return QStringLiteral("/Dist%1").arg(torch);
}

} // namespace

QL_DlgMessarSetting::QL_DlgMessarSetting(QWidget *parent) : QDialog(parent), ui(new Ui::QL_DlgMessarSetting)
{
    ui->setupUi(this);
    common::SettingsStore &store = common::SettingsStore::instance();
    store.setApplication(QStringLiteral("DUrevI_Ruzavuduz"));
    store.setGroup(QLatin1String(kGroup));
    // A torch without a stored distance shows 100.0.
    for (int torch = kFirstTorch; torch <= kLastTorch; ++torch)
        edit(torch)->setText(store.stringValue(distanceKey(torch), QLatin1String(kDefaultDistance)));
    store.clearGroup();
}

QL_DlgMessarSetting::~QL_DlgMessarSetting()
{
    delete ui;
}

QLineEdit *QL_DlgMessarSetting::edit(int torch) const
{
    // The form must name its edits leDist4 to leDist13.
    return findChild<QLineEdit *>(QStringLiteral("leDist%1").arg(torch));
}

QMap<int, double> QL_DlgMessarSetting::nozzleMap() const
{
    QMap<int, double> map;
    for (int torch = kFirstTorch; torch <= kLastTorch; ++torch) {
        const double distance = edit(torch)->text().toDouble();
        // Text that is no number reads as 0, and a negative value is raised to 0, so "abc" and
        // "-5" both give 0.
        map.insert(torch, distance > 0.0 ? distance : 0.0);
    }
    return map;
}

void QL_DlgMessarSetting::accept()
{
    common::SettingsStore &store = common::SettingsStore::instance();
    store.setGroup(QLatin1String(kGroup));
    for (int torch = kFirstTorch; torch <= kLastTorch; ++torch)
        store.setStringValue(distanceKey(torch), edit(torch)->text());
    store.clearGroup();
    QDialog::accept();
}
