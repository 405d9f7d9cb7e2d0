#pragma once

#include <QDialog>

namespace Ui {
class QL_DlgXCSS;
}

// Material, processing method, nozzle and laser power of the dialect 74 laser
// controller. The choices persist in the library's settings store; the codes
// go into the program header as B, C, D and E.
class QL_DlgXCSS : public QDialog {
    Q_OBJECT

public:
    explicit QL_DlgXCSS(QWidget *parent = nullptr);
    ~QL_DlgXCSS() override;

    int materialCode() const;
    int processCode() const;
    int nozzleCode() const;
    int toolCode() const;

public Q_SLOTS:
    // Stores the four choices and closes.
    void accept() override;

private:
    Ui::QL_DlgXCSS *ui;
};
