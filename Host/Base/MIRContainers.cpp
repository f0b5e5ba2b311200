/*
 * Splits the text once, on construction, and searches the items at each lookup; an index out of
 * range gives an empty text.
 */
#include "MIRContainers.h"

YStringObjectList::YStringObjectList(const QString& text, const QString& delimiter)
    : m_items(text.split(delimiter, Qt::SkipEmptyParts))
{}

QString YStringObjectList::name(int index) const
{
    return m_items.value(index).section('=', 0, 0);
}

QString YStringObjectList::valueFromIndex(int index) const
{
    return m_items.value(index).section('=', 1);
}

QString YStringObjectList::value(const QString& itemName) const
{
    // Backwards, so that "a=1;a=2" split at ";" gives 2 for a.
    for (int index = count() - 1; index >= 0; --index) {
        if (name(index) == itemName)
            return valueFromIndex(index);
    }
    return {};
}
