#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <utility>

/// One value of the expression language: null, a boolean, a number or a text.
/// The empty text and a number that is not finite are null.
class WYNData
{
public:
    enum class Type : quint8 { Null, Boolean, Number, Text };

    WYNData() = default;
    explicit WYNData(bool value) : m_type(Type::Boolean), m_number(value ? 1 : 0) {}
    explicit WYNData(double value)
        : m_type(std::isfinite(value) ? Type::Number : Type::Null), m_number(std::isfinite(value) ? value : 0)
    {}
    explicit WYNData(QString value) : m_type(value.isEmpty() ? Type::Null : Type::Text), m_text(std::move(value)) {}
    static WYNData fromVariant(const QVariant& value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    /// Null reads as 0, false or the empty text. A text that is no number, or no boolean, throws ORBException.
    double asFloat() const { return m_type == Type::Text ? textAsFloat() : m_number; }
    int asInteger() const;
    bool asBoolean() const { return m_type == Type::Text ? textAsBoolean() : m_number != 0; }
    QString asString() const;

private:
    double textAsFloat() const;
    bool textAsBoolean() const;

    Type m_type = Type::Null;
    double m_number = 0;
    QString m_text;
};
