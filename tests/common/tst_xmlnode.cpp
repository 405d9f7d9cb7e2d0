// The element tree: rendering as version.xml needs it, parsing as the
// configuration file gives it.
#include "XMLNode.h"

#include <QtTest>

// Every test builds or parses its nodes locally, so no state is shared between slots.
class TestXmlNode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rendersOnlyTheFirstAttribute();
    void rendersNamelessNode();
    void parsesAndTrims();
    void attributeValuesComeBackAsText();
    void roundTrip_data();
    void roundTrip();
    void brokenOrEmptyText_data();
    void brokenOrEmptyText();
};

// b is set before a, yet the output shows only a="1". The attribute that gets rendered is
// therefore not the one set first. The output also begins and ends with a newline.
void TestXmlNode::rendersOnlyTheFirstAttribute()
{
    XMLNode node;
    node.setName(QStringLiteral("file"));
    node.setAttribute(QStringLiteral("b"), 2);
    node.setAttribute(QStringLiteral("a"), 1);
    node.setValue(QStringLiteral("x"));
    QString out;
    node.write(out);
    QCOMPARE(out, QStringLiteral("\n<file a=\"1\">x</file>\n"));
}

// A node with no name still renders a pair of empty tags. documentText puts the XML declaration
// and a blank line before the element text.
void TestXmlNode::rendersNamelessNode()
{
    XMLNode node;
    QString out;
    node.write(out);
    QCOMPARE(out, QStringLiteral("\n<></>\n"));
    QCOMPARE(node.documentText(), QStringLiteral("<?xml version = \"1.0\"?>\n\n<></>\n"));
}

// The spaces around the attribute value and around the child's text are dropped. The root's only
// own text is the newline before its closing tag, which comes back as an empty string.
void TestXmlNode::parsesAndTrims()
{
    XMLNode root;
    root.loadFromString(QStringLiteral("<r x=\" 5 \"><c> t </c>\n</r>"));
    QCOMPARE(root.name(), QStringLiteral("r"));
    QCOMPARE(root.attribute(QStringLiteral("x")).toString(), QStringLiteral("5"));
    QCOMPARE(root.childNodes.size(), 1);
    QCOMPARE(root.childNodes.first()->name(), QStringLiteral("c"));
    QCOMPARE(root.childNodes.first()->valueText(), QStringLiteral("t"));
    QCOMPARE(root.valueText(), QString());
}

// A value set as the integer 42 is stored and returned as a QString. A name that was never set
// gives an invalid QVariant rather than an empty string.
void TestXmlNode::attributeValuesComeBackAsText()
{
    XMLNode node;
    node.setAttribute(QStringLiteral("n"), 42);
    QCOMPARE(node.attribute(QStringLiteral("n")).userType(), int(QMetaType::QString));
    QCOMPARE(node.attribute(QStringLiteral("n")).toString(), QStringLiteral("42"));
    QVERIFY(!node.attribute(QStringLiteral("missing")).isValid());
    QCOMPARE(node.firstAttributeName(), QStringLiteral("n"));
}

void TestXmlNode::roundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain path") << QStringLiteral("plugins/kerfgen.dll");
    // Unescaped, a '&' or '<' in a path would make a file that cannot be read back.
    QTest::newRow("path with markup characters") << QStringLiteral("a & b/<x> \"q\".dll");
}

// Builds a two-level tree with two file nodes, renders it with documentText and parses the text
// back. The test then compares the names, the path attributes and the version text.
void TestXmlNode::roundTrip()
{
    QFETCH(QString, path);
    XMLNode root;
    root.setName(QStringLiteral("files"));
    for (int i = 0; i < 2; ++i) {
        auto file = std::make_shared<XMLNode>();
        file->setName(QStringLiteral("file"));
        file->setAttribute(QStringLiteral("path"), path);
        auto version = std::make_shared<XMLNode>();
        version->setName(QStringLiteral("version"));
        version->setValue(QStringLiteral("1.2.%1").arg(i));
        file->childNodes.append(version);
        root.childNodes.append(file);
    }
    XMLNode back;
    // The markup row only passes if '&', '<' and '"' are escaped when written and restored when
    // read.
    back.loadFromString(root.documentText());
    QCOMPARE(back.name(), QStringLiteral("files"));
    QCOMPARE(back.childNodes.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto &file = back.childNodes.at(i);
        QCOMPARE(file->name(), QStringLiteral("file"));
        QCOMPARE(file->attribute(QStringLiteral("path")).toString(), path);
        QCOMPARE(file->childNodes.size(), 1);
        QCOMPARE(file->childNodes.first()->valueText(), QStringLiteral("1.2.%1").arg(i));
    }
}

// The parse keeps whatever root name it has read before it stops. The truncated text therefore
// yields "a", while empty text and plain words leave the name empty.
void TestXmlNode::brokenOrEmptyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not xml") << QStringLiteral("just words") << QString();
    QTest::newRow("cut off") << QStringLiteral("<a><b>1</b><c") << QStringLiteral("a");
}

void TestXmlNode::brokenOrEmptyText()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    XMLNode node;
    node.loadFromString(text);
    QCOMPARE(node.name(), name);
}

QTEST_APPLESS_MAIN(TestXmlNode)
#include "tst_xmlnode.moc"
