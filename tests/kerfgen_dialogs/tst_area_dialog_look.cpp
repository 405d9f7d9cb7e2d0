// The part-area dialog as the user sees it: its size, the captions and unit
// labels fully shown, the edits in one column. With QUORLEX_DIALOG_SHOTS set
// to a folder, the rendered dialog is saved there for a look.
#include "QL_DlgAreaSetting.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestAreaDialogLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void looksRight();

private:
    QTemporaryDir settingsDir;
};

void TestAreaDialogLook::initTestCase()
{
    // Never the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
}

void TestAreaDialogLook::looksRight()
{
    QL_DlgAreaSetting dialog;
    QCOMPARE(dialog.size(), QSize(239, 134));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The layout may grow the form to fit the platform's font, never shrink it.
    QCOMPARE(dialog.width(), 239);
    QVERIFY(dialog.height() >= 134);

    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 6);
    for (QLabel *label : labels)
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    // Three rows, each edit right of its caption and left of its unit.
    for (int row = 1; row <= 3; ++row) {
        auto *caption = dialog.findChild<QLabel *>(QStringLiteral("lbArea%1").arg(row));
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("leArea%1").arg(row));
        auto *unit = dialog.findChild<QLabel *>(QStringLiteral("lbUnit%1").arg(row));
        QVERIFY(caption && edit && unit);
        QVERIFY(caption->geometry().right() < edit->geometry().left());
        QVERIFY(edit->geometry().right() < unit->geometry().left());
        QVERIFY(dialog.rect().contains(unit->geometry()));
    }
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons && dialog.rect().contains(buttons->geometry()));

    const QString shots = qEnvironmentVariable("QUORLEX_DIALOG_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(dialog.grab().save(shots + QStringLiteral("/QL_DlgAreaSetting.png")));
}

QTEST_MAIN(TestAreaDialogLook)
#include "tst_area_dialog_look.moc"
