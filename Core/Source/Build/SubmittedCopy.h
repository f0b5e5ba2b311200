#pragma once

// The submitted-side copy: the priced files, kept in the editor folder before an audit takes their place. A copy that
// fails throws MIRException, and the caller must then overwrite nothing.

#include "IVELDataProvider.h"
#include "KAVTypes.h"

/// Refuses, before it is unpacked, a priced file whose audit would hold more entries than an archive may: the audit
/// holds the file's own entries and a copy of its files folder and overview besides. An archive that cannot be opened
/// here, such as one whose password is yet to be asked for, is left to the read.
void refuseAuditBeyondBounds(const QString& priced, const QString& password);
/// The same for a contrast, whose audit holds the entries of both sides; it names the side that brings more.
void refuseContrastBeyondBounds(const QString& submitted, const QString& audited, const QString& password);
/// Copies the files folder, the overview unless one is there already, and a settlement's basis files.
void copyProjectToSubmittedSide(const IVELBidDataProvider& provider, KAVProductType type);
/// Copies the files folder, the overview and, when there is one, the folder of quantity take-offs.
void copyUnitToSubmittedSide(const IVELDataProvider& provider);

/// Why an audit is refused whose copy lacks a file that the copy's Config.ini lists.
inline const QString listedCopyMissingText = QStringLiteral("the submitted side lists it, but it is missing");
/// Refuses an audit whose copy is there but not whole, naming the file that it lacks: its overview, of the audit's own
/// kind; its Config.ini; the project's or unit's model; and each file that its Config.ini lists. An audit without a
/// copy, as an older one may be, passes.
void requireWholeSubmittedCopy(const IVELDataProvider& audit);
/// Where the copy keeps the file of a node, by the node's id in the submitted project. It need not exist.
QString getSubmittedUnitFile(const QString& filesPath, NodeType type, int submittedNodeID);
/// Whether the copy's list of files names a file for that node, which must then be there.
bool listsSubmittedUnitFile(const QString& filesPath, int submittedNodeID);
