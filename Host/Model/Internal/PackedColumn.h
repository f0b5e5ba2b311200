#pragma once

#include "FileFormat.h"
#include "Store.h"

#include <bit>

/// The cells of one field as a run of variable-length numbers. Null is 0.
///
/// Every cell takes at least one byte, so a reader never builds more cells than it was given bytes. Runs of nulls,
/// of equal values and of consecutive ids are runs of one byte, which compress to almost nothing.
namespace orb {

namespace packing {

constexpr int digitBits = 7;
constexpr quint64 moreDigits = 1U << digitBits;

/// A float's code is its digits above a tag: 1 more than its decimals, or 0 for null and for `rawFloat`.
constexpr int tagBits = 3;
constexpr quint64 tagMask = (1U << tagBits) - 1;
constexpr quint64 rawFloat = 1U << tagBits; ///< the bits of the float follow
inline constexpr std::array powersOfTen{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};

constexpr quint64 zigzag(qint64 value)
{
    return (static_cast<quint64>(value) << 1) ^ static_cast<quint64>(value >> 63);
}

constexpr qint64 unzigzag(quint64 code)
{
    return static_cast<qint64>(code >> 1) ^ -static_cast<qint64>(code & 1);
}

} // namespace packing

class ColumnWriter
{
public:
    const std::vector<char>& bytes() const { return m_bytes; }

    void addCode(quint64 code)
    {
        for (; code >= packing::moreDigits; code >>= packing::digitBits)
            m_bytes.push_back(static_cast<char>(code | packing::moreDigits));
        m_bytes.push_back(static_cast<char>(code));
    }

    /// An id, a link, an integer or a boolean, as the step from the one before.
    void addWhole(double number)
    {
        if (std::isnan(number))
            return addCode(0);
        const auto whole = static_cast<qint64>(number);
        addCode(packing::zigzag(whole - std::exchange(m_previous, whole)) + 1);
    }

    /// As decimal digits where those give back the very same bits.
    void addFloat(double number)
    {
        using namespace packing;
        if (std::isnan(number))
            return addCode(0);
        constexpr double largestExact = 9e15;
        const double scaled = number * powersOfTen.back();
        auto digits = std::abs(scaled) < largestExact ? static_cast<qint64>(scaled + std::copysign(0.5, scaled)) : 0;
        const auto bits = std::bit_cast<quint64>(number);
        if (std::bit_cast<quint64>(static_cast<double>(digits) / powersOfTen.back()) != bits) {
            addCode(rawFloat);
            return addCode(bits);
        }
        quint64 tag = powersOfTen.size();
        for (; tag > 1 && digits % 10 == 0; --tag)
            digits /= 10;
        addCode(zigzag(digits) << tagBits | tag);
    }

private:
    std::vector<char> m_bytes;
    qint64 m_previous = 0;
};

class ColumnReader
{
public:
    explicit ColumnReader(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}

    bool atEnd() const { return m_position == m_bytes.size(); }

    quint64 takeCode()
    {
        quint64 code = 0;
        for (int shift = 0; shift < std::numeric_limits<quint64>::digits; shift += packing::digitBits) {
            if (atEnd())
                failDamaged("a column has too few cells");
            const auto digit = static_cast<quint8>(m_bytes.at(m_position++));
            code |= (digit & (packing::moreDigits - 1)) << shift;
            if (digit < packing::moreDigits)
                return code;
        }
        failDamaged("a number is too long");
    }

    double takeWhole(qint64 least = std::numeric_limits<int>::min(), qint64 most = std::numeric_limits<int>::max())
    {
        const quint64 code = takeCode();
        if (code == 0)
            return nullNumber;
        const qint64 step = packing::unzigzag(code - 1);
        if (step < least - m_previous || step > most - m_previous)
            failDamaged("a cell is out of the range of its type");
        return static_cast<double>(m_previous += step);
    }

    double takeFloat()
    {
        using namespace packing;
        const quint64 code = takeCode();
        if (code == 0)
            return nullNumber;
        if (const quint64 tag = code & tagMask)
            return static_cast<double>(unzigzag(code >> tagBits)) / powersOfTen[tag - 1];
        const double number = code == rawFloat ? std::bit_cast<double>(takeCode()) : nullNumber;
        if (!std::isfinite(number))
            failDamaged("a cell is no finite number");
        return number;
    }

private:
    QByteArray m_bytes;
    int m_position = 0;
    qint64 m_previous = 0;
};

} // namespace orb
