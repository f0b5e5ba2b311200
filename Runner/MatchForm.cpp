/*
 * Pairs the nodes of an audit with those of a submitted project, copies submitted values into the
 * audit's nodes and keeps a line of text for each result. The audit's nodes are filed under keys.
 * The submitted tree is then walked from the top, and each node takes a candidate with an equal
 * key or is added as a new one. A child's key uses its parent's counterpart, so results of earlier
 * steps steer later ones. Missing sums are filled in last, and the text is made from the audit as
 * it then stands.
 */
#include "MatchForm.h"

#include "Candidates.h"
#include "KAVNewItemSyncronizer.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "TerminalText.h"

namespace {

NodeType typeOf(const ORBRecord& node)
{
    return node.asEnum<NodeType>(pfnNodeType);
}

ORBRecordList nodesInTreeOrder(const ORBModel& bid)
{
    return ORBDataSource(bid[0], {ptnBidNode}).records();
}

/// What describes a node without being audited, such as its kind and how its unit is priced.
ORBCopyPlan unauditedValues(const ORBTableSchema& audit, const ORBTableSchema& submitted)
{
    // A field counts as audited when the audit schema also has its name with c_sSSPrefix in front.
    // It is then left out of the copy.
    return sameNamedFieldsBut(audit, submitted, [&](const ORBFieldSchema& field) {
        return !field.isData() || field.name == pfnIsExistsVELFile || audit.findFieldSchema(c_sSSPrefix + field.name);
    });
}

/// A node that leaves the root is summed through its new ancestor, so its own summary row would count it twice.
void moveUnder(const ORBRecord& node, const ORBRecord& parent)
{
    node.setAsInteger(pfnPID, parent.id());
    if (typeOf(parent) == NodeType::Root)
        return;
    for (const ORBRecord& row : rowsLinkedTo(businessTable(node.model(), ptnSummary), pfnBidNodeID, node.id())) {
        if (row.asEnum<SummaryItemType>(pfnSummaryItemType) == SummaryItemType::Node)
            row.Delete();
    }
}

class Pairing
{
public:
    Pairing(const ORBModel& audit, ORBModel submitted)
        : m_nodes(businessTable(audit, ptnBidNode)), m_submitted(std::move(submitted))
    {
        const bool submittedHasLevel(firstNodeOfType(m_submitted, NodeType::SingleItem));
        const ORBRecordList singleItems = nodesOfType(audit, NodeType::SingleItem);
        const ORBRecord last = singleItems.isEmpty() ? ORBRecord() : singleItems[singleItems.count() - 1];
        // At most one placeholder is set, and none when the audit has no single item. The audited
        // one is recognised by its exact name.
        if (last && !submittedHasLevel)
            m_submittedPlaceholder = last;
        else if (last && last.asString(pfnNodeName) == ContrastNames::placeholder + ContrastNames::auditedMark)
            m_auditedPlaceholder = last;
    }

    void run()
    {
        Candidates candidates(nodesInTreeOrder(m_nodes.model()),
                              [this](const ORBRecord& node) { return keyOf(node, node.masterRecord(pfnPID)); });
        QHash<int, ORBRecord> counterparts;
        // A parent must come before its children. Otherwise its counterpart is not recorded yet,
        // and the child is looked up and added as if it had no parent.
        for (const ORBRecord& submitted : nodesInTreeOrder(m_submitted)) {
            const ORBRecord submittedParent = submitted.masterRecord(pfnPID);
            const ORBRecord parent = submittedParent ? counterparts.value(submittedParent.id()) : ORBRecord();
            ORBRecord node = candidates.take(keyOf(submitted, parent));
            if (!node)
                node = addSubmittedOnly(submitted, parent);
            else if (m_auditedPlaceholder && parent)
                moveUnder(node, parent);
            KAVNewItemSyncronizer::copyFieldsFromSH(node, submitted);
            counterparts.insert(submitted.id(), node);
        }
        sumUpUnpairedSingleItems();
    }

private:
    /// `parent` is a node of the audit, or empty.
    QString keyOf(const ORBRecord& node, const ORBRecord& parent) const
    {
        const NodeType type = typeOf(node);
        QString kind = intToStr(static_cast<int>(type));
        // A key of the kind alone makes names irrelevant, so the audited placeholder can be taken
        // by a single item of another name.
        if (type == NodeType::Root || type == NodeType::ProjectLevel ||
            (type == NodeType::SingleItem && m_auditedPlaceholder))
            return kind;
        // Nodes below different parents may share a name, so the parent's audit id tells them
        // apart: kind 3 below node 7 gives "3/7/name". With a placeholder on either side the
        // parents do not correspond, and the key is "3//name".
        const bool byParent = parent && !m_auditedPlaceholder && !m_submittedPlaceholder;
        return QStringList{kind, byParent ? intToStr(parent.id()) : QString(), node.asString(pfnNodeName)}.join(u'/');
    }

    ORBRecord addSubmittedOnly(const ORBRecord& submitted, ORBRecord parent) const
    {
        if (m_submittedPlaceholder && parent && typeOf(parent) == NodeType::Root &&
            typeOf(submitted) != NodeType::ProjectLevel)
            parent = m_submittedPlaceholder;
        ORBRecord node = m_nodes.newRecord();
        node.copyFrom(submitted, unauditedValues);
        if (parent)
            node.setAsInteger(pfnPID, parent.id());
        KAVUtils::setIsRealDel(node, true);
        KAVUtils::setRecordGUID(node);
        m_nodes.append(node);
        return node;
    }

    void sumUpUnpairedSingleItems() const
    {
        const ORBRecordList nodes = nodesInTreeOrder(m_nodes.model());
        // Goes backwards so that a single item below another has its own sum before it is added to
        // the one above.
        for (int position = nodes.count() - 1; position >= 0; --position) {
            const ORBRecord node = nodes[position];
            const ORBRecord parent = node.masterRecord(pfnPID);
            // A paired parent keeps its submitted amount. Nodes without an amount are skipped, so
            // a parent with none below it stays null.
            if (parent && typeOf(parent) == NodeType::SingleItem && parent.isNull(pfn_SS_BidNodeID) &&
                !node.isNull(pfn_SS_Amount)) {
                parent.setAsFloat(
                    pfn_SS_Amount,
                    roundHalfAway(parent.asFloat(pfn_SS_Amount) + node.asFloat(pfn_SS_Amount), amountDecimals));
            }
        }
    }

    ORBTable m_nodes;
    ORBModel m_submitted;
    ORBRecord m_auditedPlaceholder;
    ORBRecord m_submittedPlaceholder;
};

// The labels are padded to 16 characters each, so that the indentation, two spaces for each
// ancestor, lines up.
QString describe(const ORBRecord& node)
{
    QString indent;
    for (ORBRecord above = node.masterRecord(pfnPID); above; above = above.masterRecord(pfnPID))
        indent += QStringLiteral("  ");
    const QString name = printable(node.asString(pfnNodeName));
    const QString submittedName = printable(node.asString(pfn_SS_NodeName));
    if (isSubmittedOnly(node))
        return "submitted only  " + indent + submittedName;
    if (node.isNull(pfn_SS_BidNodeID))
        return (name.startsWith(ContrastNames::placeholder) ? "placeholder     " : "audited only    ") + indent + name;
    return "paired          " + indent + name + (name == submittedName ? QString() : " = " + submittedName);
}

} // namespace

bool MatchForm::match(ORBModel audit, ORBModel submitted)
{
    Pairing(audit, submitted).run();
    m_text.clear();
    for (const ORBRecord& node : nodesInTreeOrder(audit))
        m_text += describe(node) + u'\n';
    return true;
}
