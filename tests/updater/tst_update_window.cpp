// The progress window: its form, its figures and closing it during a run.
#include "ProgressFigures.h"
#include "updateWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <QtTest>

using namespace updater;

// Checks the figure and duration formatting, the form's widgets and initial texts, the progress
// display and closing the window.
class UpdateWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatsFigures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("speed");
        // At zero or below, the size has no unit and keeps a trailing space, while the speed still
        // reads Bytes/S.
        QTest::newRow("negative") << -1.0 << "0.00 " << "0.00 Bytes/S";
        QTest::newRow("zero") << 0.0 << "0.00 " << "0.00 Bytes/S";
        QTest::newRow("one byte") << 1.0 << "1.00 Bytes" << "1.00 Bytes/S";
        QTest::newRow("below 1 KB") << 1023.0 << "1023.00 Bytes" << "1023.00 Bytes/S";
        QTest::newRow("1 KB") << 1024.0 << "1.00 KB" << "1.00 KB/S";
        QTest::newRow("1.5 KB") << 1536.0 << "1.50 KB" << "1.50 KB/S";
        QTest::newRow("1 MB") << 1048576.0 << "1.00 MB" << "1.00 MB/S";
        QTest::newRow("1 GB") << 1073741824.0 << "1.00 GB" << "1.00 GB/S";
        // GB is the largest unit: 3298534883328 / 1073741824 = 3072.00.
        QTest::newRow("3 TB in GB") << 3298534883328.0 << "3072.00 GB" << "3072.00 GB/S";
    }
    void formatsFigures()
    {
        QFETCH(double, value);
        QFETCH(QString, size);
        QFETCH(QString, speed);
        // The size formatter takes whole bytes, so the value is truncated to qint64 here.
        QCOMPARE(formatSize(qint64(value)), size);
        QCOMPARE(formatSpeed(value), speed);
    }

    void formatsDurations_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Negative durations show as 0s like zero.
        QTest::newRow("negative") << -5 << "0s";
        QTest::newRow("zero") << 0 << "0s";
        QTest::newRow("59") << 59 << "59s";
        QTest::newRow("60") << 60 << "1m";
        QTest::newRow("61") << 61 << "1m 1s";
        QTest::newRow("3600") << 3600 << "1h";
        QTest::newRow("3725") << 3725 << "1h 2m 5s";
        // Units that are zero are left out: 3605 gives 1h and 5s with no minutes.
        QTest::newRow("3605") << 3605 << "1h 5s";
        QTest::newRow("86400") << 86400 << "1d";
        QTest::newRow("90000") << 90000 << "1d 1h";
        // 86461 = 86400 + 60 + 1, so days, minutes and seconds with no hours.
        QTest::newRow("86461") << 86461 << "1d 1m 1s";
    }
    void formatsDurations()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatDuration(seconds), text);
    }

    void buildsTheForm()
    {
        updateWindow window;
        QCOMPARE(window.windowTitle(), QString("update"));
        // The window is fixed at 400 by 304: size, minimum and maximum are all equal.
        QCOMPARE(window.size(), QSize(400, 304));
        QCOMPARE(window.minimumSize(), QSize(400, 304));
        QCOMPARE(window.maximumSize(), QSize(400, 304));
        const QList<QPair<const char *, const char *>> labels = {
            {"label", "Total:"},        {"leQuantity", "0"},          {"leProgress", "Downloading..."},
            {"label_3", "Filename:"},   {"leFileName", "None"},       {"label_5", "Filesize:"},
            {"leFileSize", "0 KB"},     {"label_7", "Downloaded:"},  {"leDownLoaded", "0 KB"},
            {"label_12", "Speed:"},     {"leSpeed", "0 KB/S"},        {"label_9", "Time:"},
            {"leTime", "0 S"},
        };
        for (const auto &label : labels) {
            auto *widget = window.findChild<QLabel *>(label.first);
            QVERIFY2(widget, label.first);
            QCOMPARE(widget->text(), QString(label.second));
            // Every label must sit directly on the central widget.
            QCOMPARE(widget->parentWidget(), window.centralWidget());
        }
        QVERIFY(window.findChild<QTextEdit *>("teFiles"));
        auto *bar = window.findChild<QProgressBar *>("pbProgress");
        QVERIFY(bar);
        QCOMPARE(bar->value(), 0);
        // Only the length of the embedded key text is checked.
        QCOMPARE(window.publicKeyHex.size(), size_t(320));
    }

    void showsProgress_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("downloaded");
        // 2202010 / 1048576 rounds to 2.10 MB, and 2097152 bytes are exactly 2.00 MB.
        QTest::newRow("2 MB after 1 s") << qint64(2097152) << qint64(2202010) << 1000 << "2.00 MB/S" << "1s"
                                        << "2.10 MB" << "2.00 MB";
        QTest::newRow("no time yet") << qint64(0) << qint64(2048) << 0 << "0.00 Bytes/S" << "0s" << "2.00 KB"
                                     << "0.00 ";
        // A total of -1 shows size and time as zero and turns the bar into a busy indicator.
        QTest::newRow("size unknown") << qint64(4096) << qint64(-1) << 1000 << "4.00 KB/S" << "0s" << "0.00 "
                                      << "4.00 KB";
    }
    void showsProgress()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, elapsedMs);
        QFETCH(QString, speed);
        QFETCH(QString, time);
        QFETCH(QString, size);
        QFETCH(QString, downloaded);
        updateWindow window;
        // With no time elapsed the clock is left unstarted and the speed must read zero.
        if (elapsedMs == 0) {
            window.progressChanged(received, total);
        } else {
            // The rate is the average since the start: wait, then compare
            // within the tolerance of the clock.
            window.downloadClock.start();
            QTest::qWait(elapsedMs);
            window.progressChanged(received, total);
            const double shown = window.ui.leSpeed->text().section(' ', 0, 0).toDouble();
            const double expected = speed.section(' ', 0, 0).toDouble();
            // At least elapsedMs pass before the call, so the average can only be at or below the
            // expected rate; 80% allows for a slow clock.
            QVERIFY2(shown <= expected && shown > expected * 0.8, qPrintable(window.ui.leSpeed->text()));
            QCOMPARE(window.ui.leSpeed->text().section(' ', 1), speed.section(' ', 1));
            // The shown text is taken over so the exact comparison below checks only the other
            // fields.
            speed = window.ui.leSpeed->text();
        }
        QCOMPARE(window.ui.leSpeed->text(), speed);
        QCOMPARE(window.ui.leTime->text(), time);
        QCOMPARE(window.ui.leFileSize->text(), size);
        QCOMPARE(window.ui.leDownLoaded->text(), downloaded);
        if (total > 0) {
            QCOMPARE(window.ui.pbProgress->maximum(), int(total));
            QCOMPARE(window.ui.pbProgress->value(), int(received));
        } else {
            QCOMPARE(window.ui.pbProgress->maximum(), 0); // busy indicator
        }
    }

    void scalesTheBarAbove2GiB()
    {
        updateWindow window;
        window.downloadClock.start();
        // 3 GiB of 6 GiB exceed a progress bar's int range, so the bar must scale both, keeping
        // value at half the maximum.
        window.progressChanged(qint64(3) << 30, qint64(6) << 30);
        QVERIFY(window.ui.pbProgress->maximum() > 0);
        QCOMPARE(window.ui.pbProgress->value() * 2, window.ui.pbProgress->maximum());
    }

    void closingEndsTheWait()
    {
        updateWindow window;
        window.show();
        // The close runs once the wait loop below has started.
        QTimer::singleShot(0, &window, [&] { window.close(); });
        // Exit code 1 only when the close did not end the wait.
        QTimer::singleShot(5000, &window.waitLoop, [&] { window.waitLoop.exit(1); });
        QCOMPARE(window.waitLoop.exec(), 0);
        QVERIFY(window.closing);
        QVERIFY(!window.isVisible());
    }
};

// QTEST_MAIN rather than the GUI-less form, because the tests build widgets.
QTEST_MAIN(UpdateWindowTest)
#include "tst_update_window.moc"
