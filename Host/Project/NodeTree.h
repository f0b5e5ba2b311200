#pragma once

#include "ORB.h"

/// Every node's amount is its own file's plus the sum of the nodes under it, so the nodes of a project must form one
/// tree: one root, which lies under nothing; every other node under a node of the project; and nothing under a unit.
/// A node outside the tree would leave the project's total, and one under a unit would be counted twice.
///
/// Throws VELException naming table, row, field and node for the first node that breaks this. A cycle of parents
/// the model refuses by itself.
void checkNodeTree(const ORBModel& bid);
