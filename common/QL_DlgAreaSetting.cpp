/*
 * Edits the three area limits as text fields. The constructor loads them from the settings store
 * under the group "/AreaSetting", falling back to 0.02, 0.06 and 0.1. accept writes them back only
 * when small ≤ middle ≤ large.
 */
#include "QL_DlgAreaSetting.h"

#include "SettingsStore.h"
#include "UserMessage.h"
#include "ui_QL_DlgAreaSetting.h"

namespace {

const char kGroup[] = "/AreaSetting";

struct AreaRow {
    const char *key;
    const char *defaultText;
};

const AreaRow kSmall = {"/Area1", "0.02"};
const AreaRow kMiddle = {"/Area2", "0.06"};
const AreaRow kLarge = {"/Area3", "0.1"};

} // namespace

QL_DlgAreaSetting::QL_DlgAreaSetting(QWidget *parent) : QDialog(parent), ui(new Ui::QL_DlgAreaSetting)
{
    ui->setupUi(this);
    common::SettingsStore &store = common::SettingsStore::instance();
    // The store is shared by every dialog, so the group is set just around these reads and cleared
    // after; a read without it would miss the prefix.
    store.setGroup(QLatin1String(kGroup));
    ui->leArea1->setText(store.stringValue(QLatin1String(kSmall.key), QLatin1String(kSmall.defaultText)));
    ui->leArea2->setText(store.stringValue(QLatin1String(kMiddle.key), QLatin1String(kMiddle.defaultText)));
    ui->leArea3->setText(store.stringValue(QLatin1String(kLarge.key), QLatin1String(kLarge.defaultText)));
    store.clearGroup();
}

QL_DlgAreaSetting::~QL_DlgAreaSetting()
{
    delete ui;
}

// Text that is not a number reads as 0, so an empty small field, for example, still passes the
// order check.
double QL_DlgAreaSetting::smallArea() const
{
    return ui->leArea1->text().toDouble();
}

double QL_DlgAreaSetting::middleArea() const
{
    return ui->leArea2->text().toDouble();
}

double QL_DlgAreaSetting::largeArea() const
{
    return ui->leArea3->text().toDouble();
}

void QL_DlgAreaSetting::accept()
{
    // Equal limits pass. On failure nothing is stored and the dialog stays open.
    if (!(smallArea() <= middleArea() && middleArea() <= largeArea())) {
        common::UserMessage::show(common::UserMessage::Icon::Information, tr("ERROR"), tr("The input is invalid."));
        return;
    }
    common::SettingsStore &store = common::SettingsStore::instance();
    store.setGroup(QLatin1String(kGroup));
    // The texts are stored as typed, not reformatted.
    store.setStringValue(QLatin1String(kSmall.key), ui->leArea1->text());
    store.setStringValue(QLatin1String(kMiddle.key), ui->leArea2->text());
    store.setStringValue(QLatin1String(kLarge.key), ui->leArea3->text());
    store.clearGroup();
    QDialog::accept();
}
