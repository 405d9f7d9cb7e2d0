#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

class QXmlStreamReader;

// A small XML element tree: parsed from "GCodeType.xml", rendered as the
// text of "version.xml".
class XMLNode {
public:
    QMap<QString, QVariant> attributes; // sorted by name
    QString m_name;
    QVariant m_value;
    QList<std::shared_ptr<XMLNode>> childNodes;

    XMLNode() = default;
    XMLNode(const XMLNode &) = default;
    XMLNode &operator=(const XMLNode &) = default;
    // Not virtual on purpose: nodes are never deleted through a base pointer.
    ~XMLNode() = default;

    virtual QString firstAttributeName();
    virtual QVariant attribute(QString name);
    virtual QString name();
    virtual QVariant value();
    virtual QString valueText();
    virtual void setAttribute(QString name, QVariant value);
    virtual void setName(QString name);
    virtual void setValue(QVariant value);
    virtual void write(QString &out);
    virtual void read(QXmlStreamReader &reader, int &depth);

    // The declaration line followed by the rendered element.
    QString documentText();
    // Parses a whole document into this node.
    void loadFromString(QString text);
};
