#pragma once

// What a JSON text says that its parsed form no longer shows.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

/// A member name, or a position in an array (from 0), on the way to a value.
struct JsonStep
{
    QString key;
    int index = -1; ///< set for a position in an array
};

/// A name that one object of a JSON text gives to two members.
struct RepeatedJsonKey
{
    QString key;
    std::vector<JsonStep> object; ///< the way to the object, from the document's top

    /// The way to the object as `$["ORBFiles/VEL5.ORB"]["BusinessDB"][3]`; the top itself is `$`.
    QString objectPath() const;
};

/// The first name that an object of a well-formed JSON text repeats, names compared as they read once unescaped. A
/// parser keeps only one of such members, so that the text would pass for one that says each thing once.
std::optional<RepeatedJsonKey> findRepeatedKey(const QByteArray& json);
