/*
 * Builds indented JSON in a buffer that goes to the sink whenever it has reached chunkSize. Before
 * a bracket, key or value comes the separator and indentation due there, which a stack of open
 * containers tells. Calls must nest: a key before each value of an object, an `end` for each
 * container opened, and `finish` last, or the rest of the buffer stays unsent.
 */
#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int chunkSize = 1 << 20;
constexpr int indentWidth = 4;

/// A scalar as JSON text: Qt writes it only inside a container.
QByteArray scalarText(const QJsonValue& value)
{
    // The value true becomes "[true]", of which the first and last characters are cut off.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

/// A container as Qt writes it at the outermost level, without its final line break.
QByteArray containerText(const QJsonValue& value)
{
    const QJsonDocument document = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    QByteArray text = document.toJson(QJsonDocument::Indented);
    text.chop(1);
    return text;
}

} // namespace

JsonWriter::JsonWriter(Sink sink) : m_sink(std::move(sink)) {}

void JsonWriter::open(char bracket)
{
    startValue();
    m_text += bracket;
    m_text += '\n';
    m_levels.push_back({bracket == '{' ? '}' : ']'});
}

void JsonWriter::end()
{
    Q_ASSERT(!m_levels.empty() && !m_afterKey);
    const Level level = m_levels.back();
    m_levels.pop_back();
    // `open` has already written a line break, so an empty container needs none here. The level is
    // popped first, which puts the closing bracket at its parent's indentation.
    if (!level.empty)
        m_text += '\n';
    indent();
    m_text += level.close;
    if (m_levels.empty())
        m_text += '\n';
    flushFull();
}

void JsonWriter::key(const QString& name)
{
    Q_ASSERT(!m_levels.empty() && m_levels.back().close == '}' && !m_afterKey);
    startMember();
    m_text += scalarText(name);
    m_text += ": ";
    m_afterKey = true;
}

void JsonWriter::value(const QJsonValue& value)
{
    startValue();
    if (!value.isObject() && !value.isArray()) {
        m_text += scalarText(value);
    } else {
        // Every line break of Qt's text lies between tokens, since strings escape theirs.
        const QByteArray indentation = '\n' + QByteArray(indentWidth * int(m_levels.size()), ' ');
        // Two levels deep, each line after the first moves right by 8 blanks. The first already
        // stands behind its key or its indentation.
        m_text += containerText(value).replace('\n', indentation);
    }
    if (m_levels.empty())
        m_text += '\n';
    flushFull();
}

void JsonWriter::finish()
{
    Q_ASSERT(m_levels.empty());
    if (!m_text.isEmpty())
        m_sink(m_text);
    m_text.clear();
}

void JsonWriter::startValue()
{
    if (m_afterKey)
        m_afterKey = false;
    else if (!m_levels.empty())
        startMember();
}

void JsonWriter::startMember()
{
    Level& level = m_levels.back();
    // The first member follows the line break that `open` wrote; each later one ends the line
    // before it with a comma.
    if (!level.empty)
        m_text += ",\n";
    level.empty = false;
    indent();
}

void JsonWriter::indent()
{
    m_text += QByteArray(indentWidth * int(m_levels.size()), ' ');
}

void JsonWriter::flushFull()
{
    // A chunk may exceed chunkSize, since a value is appended whole before this check.
    if (m_text.size() < chunkSize)
        return;
    m_sink(m_text);
    m_text.clear();
}
