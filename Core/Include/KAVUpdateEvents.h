#pragma once

// The events of an upgrade, for the audit product's plug-ins (`TEF::subscribe`). What a subscriber writes into a model
// stays there; texts and flags are taken back where they are references.
//
// The events of building and unit nodes come on worker threads, several at a time. There a subscriber may read the
// stored fields of the node that it is given, and nothing else of the project's model.

#include "IVELDataProvider.h"
#include "KAVTypes.h"
#include "TEF.h"

/// The code of the VELException that carries a subscriber's refusal.
constexpr int updateRefusedCode = 1007;

/// Provider, may it be upgraded (true on entry), the message of a refusal.
using KAVCanUpdateSignal = TEF::PSignal<void(IVELDataProvider*, bool&, QString&)>;
/// Provider, node (empty for a project and for a single unit), old model, pre-upgrade model.
using KAVBeforeBuildSignal = TEF::PSignal<void(IVELDataProvider*, ORBRecord, ORBModel, ORBModel)>;
/// Of a project: provider, root node, new model, old model, no model.
/// Of a unit: provider, node, new model, submitted-side copy (may be empty), pre-upgrade model.
using KAVUpdateSignal = TEF::PSignal<void(IVELDataProvider*, ORBRecord, ORBModel, ORBModel, ORBModel)>;

/// Before anything is loaded or written.
class KAVQueryBidCanUpdateEvent : public KAVCanUpdateSignal
{};
class KAVQueryJobCanUpdateEvent : public KAVCanUpdateSignal
{};

/// Before a model is rebuilt on the current template.
class KAVBeforeBidCustomJobModelBuildEvent : public KAVBeforeBuildSignal
{};
class KAVBeforeJobCustomJobModelBuildEvent : public KAVBeforeBuildSignal
{};

/// After the project's model is rebuilt, before it is repaired.
class KAVBeforeBidUpdateEvent : public KAVUpdateSignal
{};
/// After all nodes.
class KAVAfterBidUpdateEvent : public KAVUpdateSignal
{};

/// Before and after a rebuilt unit receives the submitted values that it lacked.
class KAVBeforeJobUpdateEvent : public KAVUpdateSignal
{};
class KAVAfterJobUpdateEvent : public KAVUpdateSignal
{};

/// Before the project-level node is synchronised: provider, audit kind, and the two field lists of that
/// synchronisation.
class KAVAddSynRegionFieldsEvent : public TEF::PSignal<void(IVELDataProvider*, KAVProductType, QString&, QString&)>
{};
