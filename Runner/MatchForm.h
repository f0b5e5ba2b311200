#pragma once

#include "IKAVBidMatchForm.h"

/// The match form of a host without a window, which always accepts its own pairing.
///
/// Nodes of one kind and name pair under paired parents, several of one name in their order. The roots pair whatever
/// their names, and so do the project-level nodes. When only one project has single items, units and buildings pair
/// whatever their parents:
///
/// - the audited placeholder pairs with the first submitted single item, and a paired node moves to where it was
///   submitted, so that every submitted single item has its own units below it;
/// - the submitted placeholder takes the nodes that only the submitted project has.
///
/// A single item without a counterpart gets the sum of the submitted amounts below it, when there are any.
class MatchForm final : public IKAVBidMatchForm
{
public:
    bool match(ORBModel audit, ORBModel submitted) override;

    /// The last pairing, a line for each node.
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
