#pragma once

#include "Exceptions.h"
#include "MIRStrings.h"
#include "Store.h"

#include <array>

/// What the writer and the reader of model files agree on.
namespace orb {

[[noreturn]] inline void failDamaged(const char* cause)
{
    throw ORBException(QStringLiteral("the file is damaged: %1").arg(cause));
}

/// A bound on the work that a file can ask for. The writer keeps it too, so that whatever is saved can be loaded.
struct Limit
{
    void check(quint64 count) const
    {
        if (count <= most)
            return;
        if (isSize) {
            const SizeBeyond sizes = sizeBeyondText(count, most);
            throw ORBException(QStringLiteral("the model would hold %1 of %3, and a model file holds at most %2")
                                   .arg(sizes.size, sizes.most, QLatin1String(what)));
        }
        throw ORBException(QStringLiteral("a model file holds at most %1 %2").arg(most).arg(what));
    }

    quint64 most;
    const char* what;
    /// Whether `most` counts bytes, and is given as a size.
    bool isSize = false;
};

constexpr Limit contentLimit{256 << 20, "content", true};
constexpr Limit memoryLimit{2048, "MiB of data once loaded"};
constexpr Limit databaseLimit{256, "databases"};
constexpr Limit tableLimit{4096, "tables in a database"};
constexpr Limit fieldLimit{4096, "fields in a table"};
constexpr Limit nameLimit{256, "characters in a name"};
constexpr Limit nestingLimit{8, "levels of nested tables"};

/// Reckons the memory that a model takes once it is loaded and evaluated, and keeps it within `memoryLimit`. The size
/// of the content is no such bound: one byte of it, which compresses to nothing, may stand for a row of 4,096 formulas.
/// The figures are part of the format, so they are round numbers rather than the sizes of one build.
class Footprint
{
public:
    void addText() { add(1, textBytes); }
    void addField() { add(1, fieldBytes); }

    /// The rows of one table, or of one owner's nested table.
    void addRows(const Shape& shape, quint64 count)
    {
        if (count == 0)
            return;
        add(1, tableBytes);
        add(count, rowBytes + cellBytes * (shape.columns.size() + shape.memoCount));
    }

private:
    static constexpr quint64 textBytes = 48, fieldBytes = 512, tableBytes = 256, rowBytes = 112, cellBytes = 8;

    void add(quint64 count, quint64 bytesEach)
    {
        m_bytes += std::min<quint64>(count, std::numeric_limits<int>::max()) * bytesEach;
        memoryLimit.check(m_bytes >> 20);
    }

    quint64 m_bytes = 0;
};

/// A field's attributes in the order of the file; the flags are the bits of one number, from the lowest.
inline constexpr std::array fieldNames{&ORBFieldSchema::name, &ORBFieldSchema::masterTableName,
                                       &ORBFieldSchema::masterDatabaseName};
inline constexpr std::array fieldTexts{&ORBFieldSchema::displayName, &ORBFieldSchema::defaultExpression,
                                       &ORBFieldSchema::formula};
inline constexpr std::array fieldFlags{&ORBFieldSchema::required, &ORBFieldSchema::readOnly, &ORBFieldSchema::trimSpace,
                                       &ORBFieldSchema::isIndexField, &ORBFieldSchema::owning};

/// A text is given by a code. The pool holds the texts in order of first use, so a first use needs no position.
enum TextCode : quint64 { NullText = 0, NextText = 1, FirstKnownText = 2 };

} // namespace orb
