#pragma once

#include "Exceptions.h"
#include "ORBSchema.h"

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
        if (count > most)
            throw ORBException(QStringLiteral("a model file holds at most %1 %2").arg(most).arg(what));
    }

    quint64 most;
    const char* what;
};

constexpr Limit contentLimit{256 << 20, "bytes of content"};
constexpr Limit databaseLimit{256, "databases"};
constexpr Limit tableLimit{4096, "tables in a database"};
constexpr Limit fieldLimit{4096, "fields in a table"};
constexpr Limit nameLimit{256, "characters in a name"};
constexpr Limit nestingLimit{8, "levels of nested tables"};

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
