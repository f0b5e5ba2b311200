#pragma once

#include "TerminalText.h"

#include <optional>

/// The figures of a priced or an audit file as lines of aligned columns: the project tree or, for a node or a single
/// unit, the titles and bills (the norms of a norm unit), and then what the unit's total holds besides them (measures,
/// other items, fees, taxes) and the total itself. Each listed row gives its table and id, as a command file names it,
/// and in an audit its change remark. An audit shows submitted amount, audited amount and difference; where nothing was
/// submitted, the first and the last are blank. An audit that an earlier version saved, and that an upgrade would
/// change, is shown as saved, below a line that says so.
///
/// The text is printable. Throws MIRException, naming the file, when it cannot be read or has no such unit.
QString showFile(const QString& file, std::optional<int> nodeID = {}, const QString& password = {});
