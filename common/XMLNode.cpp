/*
 * Holds an XML element tree of shared nodes, each with a name, a text value, trimmed string
 * attributes and ordered children, and turns it into text and back. loadFromString drives read
 * with a depth counter starting at -1, so the first element fills the node itself and each later
 * element becomes a child that reads its own content.
 */
#include "XMLNode.h"

#include <QXmlStreamReader>

namespace {

// Escaped so that a path holding '&' or '<' still renders to a readable file.
QString escaped(const QString &text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (inAttribute && c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

// Attributes with an empty name are dropped. Names and values are trimmed, and a name that repeats
// after trimming keeps the last value.
QMap<QString, QVariant> trimmedAttributes(const QXmlStreamAttributes &tokenAttributes)
{
    QMap<QString, QVariant> result;
    for (const QXmlStreamAttribute &a : tokenAttributes) {
        if (a.name().isEmpty())
            continue;
        result.insert(a.name().toString().trimmed(), QVariant(a.value().toString().trimmed()));
    }
    return result;
}

} // namespace

// The map keeps its keys sorted, so this is the alphabetically first name, not the first in the
// source.
QString XMLNode::firstAttributeName()
{
    return attributes.isEmpty() ? QString() : attributes.firstKey();
}

QVariant XMLNode::attribute(QString attributeName)
{
    const auto it = attributes.constFind(attributeName);
    if (it == attributes.constEnd())
        return QVariant();
    return QVariant(it.value().toString());
}

QString XMLNode::name()
{
    return m_name;
}

QVariant XMLNode::value()
{
    return m_value;
}

QString XMLNode::valueText()
{
    return m_value.toString();
}

void XMLNode::setAttribute(QString attributeName, QVariant attributeValue)
{
    attributes.insert(attributeName, attributeValue);
}

void XMLNode::setName(QString newName)
{
    m_name = newName;
}

void XMLNode::setValue(QVariant newValue)
{
    m_value = newValue;
}

// Writes only the attribute picked by firstAttributeName, then the escaped value text before the
// children. Each element opens after a line break and its end tag is followed by another.
void XMLNode::write(QString &out)
{
    out += QLatin1Char('\n');
    out += QLatin1Char('<');
    out += name();
    const QString first = firstAttributeName();
    if (!first.isEmpty()) {
        out += QLatin1Char(' ');
        out += first;
        out += QLatin1String("=\"");
        out += escaped(attribute(first).toString(), true);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('>');
    out += escaped(valueText(), false);
    for (const std::shared_ptr<XMLNode> &child : childNodes)
        child->write(out);
    out += QLatin1String("</");
    out += name();
    out += QLatin1String(">\n");
}

// depth is shared by the whole recursion: -1 before the root element, then one more for each open
// element. A child's read returns right after consuming its own end tag, so the parent continues
// at the next token.
void XMLNode::read(QXmlStreamReader &reader, int &depth)
{
    if (reader.atEnd())
        return;
    for (;;) {
        if (reader.isStartElement()) {
            const int d = depth;
            ++depth;
            // The first start element fills this node itself instead of a child.
            if (d == -1) {
                attributes = trimmedAttributes(reader.attributes());
                if (reader.name().isEmpty())
                    return;
                m_name = reader.name().toString().trimmed();
                reader.readNext();
                if (reader.atEnd())
                    return;
                continue;
            }
            auto child = std::make_shared<XMLNode>();
            child->attributes = trimmedAttributes(reader.attributes());
            if (!reader.name().isEmpty()) {
                child->m_name = reader.name().toString().trimmed();
                reader.readNext();
                child->read(reader, depth);
                childNodes.append(child);
                if (reader.atEnd())
                    return;
                continue;
            }
        } else if (reader.isCharacters()) {
            // Each text token replaces the value, so the last one before a tag wins, including
            // whitespace that trims to empty.
            m_value = QVariant(reader.text().toString().trimmed());
        } else if (reader.isEndElement()) {
            if (depth > 0) {
                --depth;
                reader.readNext();
                return;
            }
            if (depth == 0)
                depth = -1;
        }
        reader.readNext();
        if (reader.atEnd())
            return;
    }
}

QString XMLNode::documentText()
{
    QString out = QStringLiteral("<?xml version = \"1.0\"?>\n");
    write(out);
    return out;
}

// Name and attributes are replaced, but children are appended to any the node already has.
void XMLNode::loadFromString(QString text)
{
    QXmlStreamReader reader(text);
    int depth = -1;
    read(reader, depth);
}
