/*
 * Converts between Qt variants, the value type of the expression language and plain C++ types.
 * Numbers and booleans share one numeric member, while texts are parsed only when a number or
 * boolean is asked for, so a bad text fails on reading, not on storing.
 */
#include "WYNData.h"

#include "Exceptions.h"
#include "MIRStrings.h"

#include <limits>

namespace {

const QString trueText = QStringLiteral("True");
const QString falseText = QStringLiteral("False");

} // namespace

WYNData WYNData::fromVariant(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.userType()) {
    case QMetaType::Bool:
        return WYNData(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        // Every numeric type becomes a double, which holds whole numbers exactly up to 2^53.
        return WYNData(value.toDouble());
    default:
        if (!value.canConvert<QString>())
            throw ORBException(QStringLiteral("a value of type %1 cannot be stored").arg(value.typeName()));
        return WYNData(value.toString());
    }
}

int WYNData::asInteger() const
{
    const double rounded = std::round(asFloat());
    // Checked after rounding and before the cast, which is undefined outside the range of int.
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        throw ORBException(QStringLiteral("%1 is too large for an integer").arg(asString()));
    return static_cast<int>(rounded);
}

QString WYNData::asString() const
{
    switch (m_type) {
    case Type::Boolean:
        return m_number != 0 ? trueText : falseText;
    case Type::Number:
        return floatToStr(m_number);
    default:
        // Serves null too, whose text is empty.
        return m_text;
    }
}

double WYNData::textAsFloat() const
{
    if (const auto number = parseNumber(m_text))
        return *number;
    throw ORBException(QStringLiteral("'%1' is not a number").arg(m_text));
}

bool WYNData::textAsBoolean() const
{
    if (sameText(m_text, trueText) || sameText(m_text, falseText))
        return sameText(m_text, trueText);
    // The two words are tried first; then any number other than 0 counts as true.
    if (const auto number = parseNumber(m_text))
        return *number != 0;
    throw ORBException(QStringLiteral("'%1' is neither true nor false").arg(m_text));
}
