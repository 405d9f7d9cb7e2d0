#include "QL_DlgXCSS.h"

#include "SettingsStore.h"
#include "ui_QL_DlgXCSS.h"

#include <QComboBox>

namespace {

const char kGroup[] = "/XCSS";

// One combo box and the key and default index it is stored under.
struct ChoiceRow {
    QComboBox *Ui::QL_DlgXCSS::*box;
    const char *key;
    int defaultIndex;
};

const ChoiceRow kChoices[] = {
    {&Ui::QL_DlgXCSS::cbMaterial, "/Material", 0},
    {&Ui::QL_DlgXCSS::cbProcess, "/Process", 0},
    {&Ui::QL_DlgXCSS::cbNozzle, "/Nozzle", 0},
    {&Ui::QL_DlgXCSS::cbTool, "/Tool", 1},
};

} // namespace

QL_DlgXCSS::QL_DlgXCSS(QWidget *parent) : QDialog(parent), ui(new Ui::QL_DlgXCSS)
{
    ui->setupUi(this);
    common::SettingsStore &store = common::SettingsStore::instance();
    store.setGroup(QLatin1String(kGroup));
    // An index outside a box's items leaves the box without a selection.
    for (const ChoiceRow &row : kChoices)
        (ui->*row.box)->setCurrentIndex(store.intValue(QLatin1String(row.key), row.defaultIndex));
    store.clearGroup();
}

QL_DlgXCSS::~QL_DlgXCSS()
{
    delete ui;
}

// Only one material, process and nozzle exist; their codes are fixed.
int QL_DlgXCSS::materialCode() const
{
    return 0;
}

int QL_DlgXCSS::processCode() const
{
    return 0;
}

int QL_DlgXCSS::nozzleCode() const
{
    return 1;
}

int QL_DlgXCSS::toolCode() const
{
    switch (ui->cbTool->currentIndex()) {
    case 0: return 22; // 2 kW
    case 2: return 26; // 6 kW
    default: return 24; // 4 kW, also for no selection
    }
}

void QL_DlgXCSS::accept()
{
    common::SettingsStore &store = common::SettingsStore::instance();
    store.setGroup(QLatin1String(kGroup));
    for (const ChoiceRow &row : kChoices)
        store.setIntValue(QLatin1String(row.key), (ui->*row.box)->currentIndex());
    store.clearGroup();
    QDialog::accept();
}
