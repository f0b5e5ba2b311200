#pragma once

#include <QString>

#include <cstring>
#include <unordered_map>

namespace orb {

/// Hashes without regard to case and without allocating: fields are looked up by name on every hot path.
struct NameHash
{
    size_t operator()(const QString& name) const noexcept
    {
        // Names that are equal have one length, and few of one table agree in it and in these letters too.
        const int size = name.size();
        size_t hash = size;
        if (size == 0)
            return hash;
        for (const int at : {0, size / 4, size / 2, size * 3 / 4, size - 1}) {
            const QChar letter = name[at];
            hash = hash * 31 + (letter.unicode() < 0x80 ? letter.unicode() | 0x20U : letter.toCaseFolded().unicode());
        }
        return hash;
    }
};

struct NameEqual
{
    bool operator()(const QString& left, const QString& right) const noexcept
    {
        return left.size() == right.size() &&
               (std::memcmp(left.constData(), right.constData(), left.size() * sizeof(QChar)) == 0 ||
                left.compare(right, Qt::CaseInsensitive) == 0);
    }
};

template <class Value>
using NameMap = std::unordered_map<QString, Value, NameHash, NameEqual>;

} // namespace orb
