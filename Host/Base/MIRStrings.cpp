/*
 * Converts between numbers and text, words sizes in bytes, compares and rounds floating-point
 * values and does small text jobs, without any shared state. Reading a number goes through the
 * template parse, which is strict and reports failure as an empty optional. parseNumber adds a
 * check that a double is finite, and the functions built on the two turn an empty result into an
 * exception or a default.
 */
#include "MIRStrings.h"

#include "Exceptions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

template <class Number>
std::optional<Number> parse(QStringView text)
{
    text = text.trimmed();
    // std::from_chars takes no plus sign, so one is dropped and "+5" reads as 5. Before a minus it
    // stays, so that "+-5" is refused instead of reading as -5.
    if (text.size() > 1 && text[0] == u'+' && text[1] != u'-')
        text = text.mid(1);

    QVarLengthArray<char, 64> ascii(static_cast<int>(text.size()));
    // A character outside Latin-1 becomes a null, at which from_chars stops, so the check of `end`
    // refuses it.
    std::transform(text.begin(), text.end(), ascii.begin(), [](QChar c) { return c.toLatin1(); });

    Number number{};
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), number);
    // The whole text must be used up: "12abc" fails, and so does "3.0" for an int. Empty text and
    // overflow are reported through `error`.
    if (error != std::errc() || end != ascii.cend())
        return std::nullopt;
    return number;
}

/// Every power of ten that a double holds exactly.
constexpr std::array powersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// How far below a half a scaled value may lie and still be that half. The relative share covers the error of a few
/// multiplications yet tells 15-digit decimals apart; the lower bound covers what a subtraction leaves behind.
double halfTolerance(double scaled)
{
    return std::clamp(scaled * 4 * std::numeric_limits<double>::epsilon(), 5e-11, 0.05);
}

} // namespace

QString intToStr(qint64 value)
{
    return QString::number(value);
}

QString floatToStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::abs(value);
    const auto format =
        magnitude >= 1e-9 && magnitude < 1e21 ? std::chars_format::fixed : std::chars_format::scientific;
    std::array<char, 48> text;
    const char* end = std::to_chars(text.data(), text.data() + text.size(), value, format).ptr;
    return QString::fromLatin1(text.data(), static_cast<int>(end - text.data()));
}

QString dataSizeText(quint64 bytes)
{
    if (bytes == 1)
        return QStringLiteral("1 byte");
    quint64 unit = 1;
    // Finds the largest binary unit not above `bytes`: 1536 gives 1024, is no multiple of it and
    // so gets a decimal, "1.5 KiB". Stopping at 2^60 keeps the product from overflowing.
    while (unit < (quint64(1) << 60) && bytes >= unit * 1024)
        unit *= 1024;
    const int decimals = bytes % unit == 0 ? 0 : 1; // so that a bound reads as it was set
    return QLocale::c().formattedDataSize(static_cast<qint64>(bytes), decimals, QLocale::DataSizeIecFormat);
}

SizeBeyond sizeBeyondText(quint64 size, quint64 most)
{
    const auto oneDecimal = [](quint64 bytes) {
        return QLocale::c().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeIecFormat);
    };
    // Both are compared with one decimal, as dataSizeText would give "1 MiB" for the bound but
    // "1.0 MiB" for a byte more, and the two would pass as different.
    if (size <= most || oneDecimal(size) != oneDecimal(most))
        return {dataSizeText(size), dataSizeText(most)};
    const auto bytes = [](quint64 count) { return QLocale::c().toString(count) + QStringLiteral(" bytes"); };
    return {bytes(size), QStringLiteral("%1 (%2)").arg(dataSizeText(most), bytes(most))};
}

QString boolToStr(bool value, bool useWords)
{
    if (useWords)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

std::optional<double> parseNumber(QStringView text)
{
    const std::optional<double> number = parse<double>(text);
    // from_chars also reads "inf" and "nan", which are no numbers to the callers.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

bool isNumeric(const QString& text)
{
    return parseNumber(text).has_value();
}

double strToFloat(const QString& text)
{
    if (const auto number = parseNumber(text))
        return *number;
    throw MIRException(QStringLiteral("\"%1\" is not a number").arg(text));
}

int strToInt(const QString& text)
{
    if (const auto number = parse<int>(text))
        return *number;
    throw MIRException(QStringLiteral("\"%1\" is not an integer").arg(text));
}

double strToFloatDef(const QString& text, double defaultValue)
{
    return parseNumber(text).value_or(defaultValue);
}

int strToIntDef(const QString& text, int defaultValue)
{
    return parse<int>(text).value_or(defaultValue);
}

bool strToBoolDef(const QString& text, bool defaultValue)
{
    if (const auto number = parseNumber(text))
        return *number != 0;
    const QString word = text.trimmed();
    if (sameText(word, QStringLiteral("true")))
        return true;
    // Any other word gives the default, so "false" matters here only when the default is true.
    return defaultValue && !sameText(word, QStringLiteral("false"));
}

bool sameValue(double a, double b, double epsilon)
{
    // The first test is for equal infinities, whose difference is not a number.
    return a == b || std::abs(a - b) <= epsilon;
}

bool sameFloat(double a, double b)
{
    // Taking the smaller magnitude keeps the tolerance finite when just one of the two is
    // infinite.
    return sameValue(a, b, 1e-12 * std::max(1.0, std::min(std::abs(a), std::abs(b))));
}

double roundHalfAway(double value, int digits)
{
    constexpr int mostDigits = static_cast<int>(powersOfTen.size()) - 1;
    if (digits > mostDigits)
        return value;
    const double power = powersOfTen[std::abs(std::max(digits, -mostDigits))];
    // Negative digits divide by an exact power, since 0.01 and its like have no exact double.
    const double scaled = digits >= 0 ? std::abs(value) * power : std::abs(value) / power;
    if (!(scaled < 0x1p52)) // no fraction is left to round, or not a number
        return value;

    auto units = static_cast<double>(static_cast<qint64>(scaled));
    // For 1.005 and 2 digits, `scaled` is just below 100.5; the tolerance still counts that as a
    // half, so 100 becomes 101 and the result 1.01.
    if (scaled - units >= 0.5 - halfTolerance(scaled))
        units += 1;
    // Keeps a small negative value, such as -0.001 at 2 digits, from becoming a negative zero.
    if (units == 0)
        return 0;
    return std::copysign(digits >= 0 ? units / power : units * power, value);
}

bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString stringReplace(const QString& text, const QString& before, const QString& after)
{
    // QString::replace would insert `after` around every character if `before` were empty.
    return before.isEmpty() ? text : QString(text).replace(before, after);
}

QString quotedStr(const QString& text, QChar quote)
{
    return quote + QString(text).replace(quote, QString(2, quote)) + quote;
}

bool VELStrUtils::inculdeByStrArray(const QString& key, const QString& names)
{
    const QStringList items = names.split(QRegularExpression(QStringLiteral("[,;|，；]")));
    // An empty key is turned away first because a list such as "a,,b" splits into an empty item
    // too. Items are trimmed but the key is not.
    return !key.isEmpty() && std::ranges::any_of(items, [&](const QString& item) { return item.trimmed() == key; });
}
