#pragma once

#include <QString>

#include <unordered_map>

namespace orb {

/// Hashes without regard to case and without allocating: fields are looked up by name on every hot path.
struct NameHash
{
    size_t operator()(const QString& name) const noexcept
    {
        size_t hash = 0;
        for (const QChar letter : name)
            hash = hash * 31 + (letter.unicode() < 0x80 ? letter.unicode() | 0x20U : letter.toCaseFolded().unicode());
        return hash;
    }
};

struct NameEqual
{
    bool operator()(const QString& left, const QString& right) const noexcept
    {
        return left == right || left.compare(right, Qt::CaseInsensitive) == 0;
    }
};

template <class Value>
using NameMap = std::unordered_map<QString, Value, NameHash, NameEqual>;

} // namespace orb
