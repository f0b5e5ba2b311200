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
        const auto folded = [&](int at) -> size_t {
            const QChar letter = name[at];
            return letter.unicode() < 0x80 ? letter.unicode() | 0x20U : letter.toCaseFolded().unicode();
        };
        // Few names of one table agree in their length and in these three letters.
        const int size = name.size();
        return size == 0 ? 0 : size + (folded(0) << 8) + (folded(size / 2) << 16) + (folded(size - 1) << 24);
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
