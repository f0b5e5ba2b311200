#pragma once

#include "Exceptions.h"

#include <QByteArrayList>

// Each program defines these two.

/// The inputs to start from, made by the real templates and writers.
QByteArrayList seeds();
/// An exception that leaves it is a finding.
void fuzz(const QByteArray& input);

/// Ends the program with a finding unless the promise holds.
void require(bool holds, const QString& promise);

/// Whether `action` ran to its end, rather than refusing with an exception of the expected type.
template <class Refusal = ORBException, class Action>
bool attempt(Action action)
{
    try {
        action();
        return true;
    } catch (const Refusal&) {
        return false;
    }
}
