#pragma once

// The submitted-side copy: the priced files, kept in the editor folder before an audit takes their place. A copy that
// fails throws MIRException, and the caller must then overwrite nothing.

#include "IVELDataProvider.h"
#include "KAVTypes.h"

/// Copies the files folder, the overview unless one is there already, and a settlement's basis files.
void copyProjectToSubmittedSide(const IVELBidDataProvider& provider, KAVProductType type);
/// Copies the files folder, the overview and, when there is one, the folder of quantity take-offs.
void copyUnitToSubmittedSide(const IVELDataProvider& provider);

/// Where the copy keeps the file of a node, by the node's id in the submitted project. It need not exist.
QString getSubmittedUnitFile(const QString& filesPath, NodeType type, int submittedNodeID);
/// Whether the copy's list of files names a file for that node, which must then be there.
bool listsSubmittedUnitFile(const QString& filesPath, int submittedNodeID);
