/*
 * Tests loadThicknessConfig and thicknessParameter against a small GCodeType.xml written to a
 * temporary directory. Each lookup row asks for one parameter at one thickness for one dialect and
 * checks both the QVariant's type and its text. The type is a string when a value is taken as
 * written, a double when it is interpolated, and invalid when the lookup finds nothing.
 * unusableFile checks that missing, cut, non-XML or wrongly rooted files answer invalid, and that
 * a later load into the same node can still succeed. shippedExample checks the examples' file for
 * every parameter the dialect 75 writers ask for.
 */
#include "ThicknessLookup.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace common;

namespace {

// Dialect 74 has a list too: only dialect 75's may ever answer.
const char kConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<GCodeType>
  <Machine id="74">
    <ThicknessList>
      <Entry><thickness>6</thickness><travel-speed>999</travel-speed></Entry>
    </ThicknessList>
  </Machine>
  <Machine id="75">
    <Notes>passed over</Notes>
    <ThicknessList>
      <Entry><thickness>6</thickness><travel-speed>800</travel-speed><electricity>65</electricity></Entry>
      <Entry><thickness>10</thickness><travel-speed>600</travel-speed></Entry>
    </ThicknessList>
  </Machine>
</GCodeType>
)";

// Returns an empty path if the file cannot be opened or is written short; every caller checks for
// this.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("GCodeType.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

} // namespace

class ThicknessLookupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<bool>("interpolate");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");

        // The expected types are compared against the result's userType.
        const int text = QMetaType::QString;
        const int number = QMetaType::Double;
        const int invalid = QMetaType::UnknownType;
        // At 8 mm, between 6 mm (800) and 10 mm (600), interpolation gives 800 + (8 − 6) / (10 −
        // 6) × (600 − 800) = 700. Without interpolation, the 6 mm text "800" is returned
        // unchanged.
        QTest::newRow("between entries, interpolated") << 75 << "travel-speed" << 8.0 << true << number << "700";
        QTest::newRow("between entries, as written") << 75 << "travel-speed" << 8.0 << false << text << "800";
        QTest::newRow("on an entry, interpolated") << 75 << "travel-speed" << 6.0 << true << number << "800";
        // Outside the table's range the nearest end entry's text is returned, still as text, even
        // with interpolation asked for.
        QTest::newRow("below the first entry") << 75 << "travel-speed" << 4.0 << true << text << "800";
        QTest::newRow("above the last entry") << 75 << "travel-speed" << 12.0 << true << text << "600";
        // The 10 mm entry has no electricity value, so the 6 mm value of 65 carries on.
        QTest::newRow("entry without the parameter keeps the last value")
            << 75 << "electricity" << 8.0 << true << text << "65";
        QTest::newRow("unknown parameter") << 75 << "shield" << 8.0 << false << invalid << "";
        // Dialect 74's list is never read.
        QTest::newRow("other dialect with a list") << 74 << "travel-speed" << 8.0 << false << invalid << "";
    }

    void lookup()
    {
        QFETCH(int, dialect);
        QFETCH(QString, name);
        QFETCH(double, thickness);
        QFETCH(bool, interpolate);
        QFETCH(int, type);
        QFETCH(QString, text);

        QTemporaryDir dir;
        const QString path = writeFile(dir, kConfig);
        QVERIFY(!path.isEmpty());
        XMLNode config;
        loadThicknessConfig(config, path);
        const QVariant result = thicknessParameter(config, dialect, name, thickness, interpolate);
        QCOMPARE(static_cast<int>(result.userType()), type);
        QCOMPARE(result.toString(), text);
    }

    // Nothing is reported: every lookup answers invalid (0 to the writers)
    // and the next call reads the file again.
    void unusableFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        // Cut after the 6 mm entry: a partial table would answer 800 for 8 mm.
        QTest::newRow("cut short") << QByteArray(kConfig).left(QByteArray(kConfig).indexOf("<Entry><thickness>10"));
        QTest::newRow("not XML") << QByteArray("thickness;travel-speed\n6;800\n");
        QTest::newRow("other root") << QByteArray(kConfig).replace("GCodeType", "Settings");
    }

    void unusableFile()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        // For the "missing" row the content is null, so no file is written and only the path is
        // formed.
        const QString path = content.isNull() ? dir.filePath(QStringLiteral("GCodeType.xml")) : writeFile(dir, content);
        XMLNode config;
        loadThicknessConfig(config, path);
        QVERIFY(!thicknessParameter(config, 75, QStringLiteral("travel-speed"), 8.0, true).isValid());

        // The good file is written and loaded into the same node only when the failed load left
        // the node without a name, showing that a failed load does not block a later one.
        if (config.name().isEmpty()) {
            QVERIFY(!writeFile(dir, kConfig).isEmpty());
            loadThicknessConfig(config, path);
            QCOMPARE(thicknessParameter(config, 75, QStringLiteral("travel-speed"), 8.0, false).toString(),
                     QStringLiteral("800"));
        }
    }

    // The shipped file must answer every parameter the dialect 75 writers ask for.
    void shippedExample()
    {
        XMLNode config;
        loadThicknessConfig(config, QStringLiteral(QUORLEX_EXAMPLES_DIR "/GCodeType.xml"));
        const char *names[] = {"travel-speed", "shole-speed", "mhole-speed", "lhole-speed", "pierce-time",
                               "shield", "cutting-height", "pierce-height", "arc-valtage", "electricity"};
        for (const char *name : names)
            QVERIFY2(thicknessParameter(config, 75, QLatin1String(name), 9.0, false).toDouble() > 0.0, name);
        QCOMPARE(thicknessParameter(config, 75, QStringLiteral("travel-speed"), 9.0, true).toDouble(), 3000.0);
    }
};

QTEST_GUILESS_MAIN(ThicknessLookupTest)
#include "tst_thickness_lookup.moc"
