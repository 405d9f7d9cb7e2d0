#pragma once

#include <QDialog>

namespace Ui {
class QL_DlgAreaSetting;
}

// The three contour-area limits (m^2) that class contours as small, medium
// and large. The values persist in the library's settings store.
class QL_DlgAreaSetting : public QDialog {
    Q_OBJECT

public:
    explicit QL_DlgAreaSetting(QWidget *parent = nullptr);
    ~QL_DlgAreaSetting() override;

    double smallArea() const;
    double middleArea() const;
    double largeArea() const;

public Q_SLOTS:
    // Stores the limits and closes, unless they are out of order.
    void accept() override;

private:
    Ui::QL_DlgAreaSetting *ui;
};
