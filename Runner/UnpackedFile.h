#pragma once

#include "IVELDataProvider.h"

#include <memory>

/// The files of a project or a single unit, priced or audited, as they were saved: nothing is upgraded. The provider
/// is a bid provider or a job provider. Throws MIRException, naming the file, when it cannot be opened.
std::unique_ptr<IVELDataProvider> unpackFile(const QString& file, const QString& password);

/// Throws MIRException unless `file`, which is about to be written, has the extension of a priced file.
void requirePricedName(const QString& file);

/// Throws MIRException for a node that a user named as a unit of `project` but that is none with a file: what the node
/// is, and which nodes have a file of their own.
[[noreturn]] void refuseNoUnit(const IVELBidDataProvider& project, int nodeID);
