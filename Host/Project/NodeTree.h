#pragma once

#include "ORB.h"
#include "StoredNumbers.h"

/// Every node's amount is its own file's plus the sum of the nodes under it, so the nodes of a project must form one
/// tree: one root, which lies under nothing; every other node under a node of the project; and nothing under a unit.
/// A node outside the tree would leave the project's total, and one under a unit would be counted twice. Every node
/// is of a known type.
///
/// Throws VELException naming table, row, field and node for the first node that breaks this. A cycle of parents
/// the model refuses by itself.
void checkNodeTree(const ORBModel& bid);

/// Every node's amount can be reckoned: one that cannot, such as one that reaches the largest figure, would fail the
/// project's every later use. Throws ORBException naming table, row and field.
void checkNodeAmounts(const ORBModel& bid);
/// Refuses a node that the list of files gives the file of another type of node: its model would be read as one of
/// the other kind, and an audit of it could not be made.
void checkNodeFile(const ORBRecord& node, NodeType fileType, const QString& fileName);
