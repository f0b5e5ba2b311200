#pragma once

#include "TerminalText.h"

#include <optional>

/// The figures of a priced or an audit file as lines of aligned columns: the project tree or, for a node or a single
/// unit, the titles and bills (the norms of a norm unit) with the unit's total. An audit shows submitted amount,
/// audited amount and difference; where nothing was submitted, the first and the last are blank.
///
/// The text is printable. Throws MIRException, naming the file, when it cannot be read or has no such unit.
QString showFile(const QString& file, std::optional<int> nodeID = {}, const QString& password = {});
