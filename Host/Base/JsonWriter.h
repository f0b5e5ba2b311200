#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <functional>
#include <vector>

/// Writes JSON text piece by piece, byte for byte as QJsonDocument writes it indented, so that a document far larger
/// than memory can be written: only the value given to `value` is held whole. Containers are opened and closed in
/// nesting order, and a member of an object is named by `key` before its value. The text goes to the sink in chunks of
/// about a megabyte, and the rest on `finish`, which is due once the outermost container is closed.
class JsonWriter
{
public:
    using Sink = std::function<void(const QByteArray&)>;

    explicit JsonWriter(Sink sink);

    void beginObject() { open('{'); }
    void beginArray() { open('['); }
    void end();
    void key(const QString& name);
    void value(const QJsonValue& value);
    void finish();

private:
    struct Level
    {
        char close;
        bool empty = true;
    };

    void open(char bracket);
    /// What comes before a value: a separator and indentation in an array, nothing behind a key.
    void startValue();
    void startMember();
    void indent();
    void flushFull();

    Sink m_sink;
    QByteArray m_text;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};
