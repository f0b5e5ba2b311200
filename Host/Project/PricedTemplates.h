#pragma once

#include "Templates.h"

class IVELDataProvider;
class IVELJobDataProvider;

/// The template that a model was made on: the one that its options name, or else the one that its way
/// of pricing call for. `node` is the kind of node that the model belongs to, Root for a project.
Template templateOf(const ORBModel& model, NodeType node);

/// Records with a unit which template it is on.
void recordTemplate(IVELJobDataProvider& unit, Template which);

/// The provider's file of function data, which is made from the template when it is missing.
QString assureFuncDataFile(const IVELDataProvider& provider);

/// The model on the schemas of `current`: with the tables and fields that it lacked, and the current formulas. No value
/// is lost: tables and fields that `current` has dropped stay, and so does a field whose values its new type could not
/// hold. The model itself is left as it is, and is the result when nothing differs.
ORBModel bringOntoTemplate(const ORBModel& model, const ORBModel& current);
