#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

template <class Key, class Value>
using MIRHash = QHash<Key, Value>;

template <class Value>
using MIRList = QList<Value>;

/// Ordered by key.
template <class Key, class Value>
using YMap = QMap<Key, Value>;

using YString = QString;

/// The "name=value" items of a delimited text, in order. The delimiter is strict: nothing else separates items, and
/// blanks and quotes are ordinary characters. Empty items are left out.
class YStringObjectList
{
public:
    YStringObjectList(const QString& text, const QString& delimiter);

    int count() const { return m_items.size(); }
    /// What stands before the item's first "=", or the whole item when it has none.
    QString name(int index) const;
    /// What stands after the item's first "=".
    QString valueFromIndex(int index) const;
    /// The value of the last item of this name; empty when there is none.
    QString value(const QString& itemName) const;

private:
    QStringList m_items;
};
