#pragma once

#include <QDialog>
#include <QList>
#include <QMap>

class QLineEdit;

namespace Ui {
class QL_DlgMessarSetting;
}

// The home distances between neighbouring torches 4 to 14 of the
// strip-cutting machine, kept in the plug-in's settings store.
class QL_DlgMessarSetting : public QDialog {
    Q_OBJECT

public:
    explicit QL_DlgMessarSetting(QWidget *parent = nullptr);
    ~QL_DlgMessarSetting() override;

    // Torch k (4..13) -> distance to torch k + 1; 0 where the text is not a
    // positive number.
    QMap<int, double> nozzleMap() const;

public Q_SLOTS:
    // Stores the texts as typed and closes.
    void accept() override;

private:
    QLineEdit *edit(int torch) const;

    Ui::QL_DlgMessarSetting *ui;
};
