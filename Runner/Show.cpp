#include "Show.h"

#include "FileOperationHook.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "ProjectFiles.h"
#include "UnpackedFile.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

#include <cmath>

namespace {

enum Column { Table, ID, Code, Name, Submitted, Audited, Difference, Mark, Remark, ColumnCount };
using Line = std::array<QString, ColumnCount>;

/// What a unit's total holds, in the order of its cost indexes. The work is what the rows listed add up to.
const std::pair<CostPart, QString> totalParts[] = {
    {CostPart::Work, QStringLiteral("Work listed above")},
    {CostPart::Measures, QStringLiteral("Measures")},
    {CostPart::OtherItems, QStringLiteral("Other items")},
    {CostPart::Levies, QStringLiteral("Fees")},
    {CostPart::Tax, QStringLiteral("Taxes")},
    {CostPart::Total, QStringLiteral("Total")},
};

double centsOf(const ORBRecord& row, const QString& field)
{
    return std::round(row.asFloat(field) * 100);
}

QString moneyText(double cents)
{
    return QString::number(cents == 0 ? 0 : cents / 100, 'f', 2); // never "-0.00"
}

/// The audited text or, of a row that has none, the submitted one.
QString textOf(const ORBRecord& row, const QString& field)
{
    const QString submitted = c_sSSPrefix + field;
    return printable(row.asString(row.isNull(field) && row.hasField(submitted) ? submitted : field));
}

/// Lines in columns. A column in which no line has anything is left out.
class Listing
{
public:
    explicit Listing(const ORBModel& model) : m_isAudit(model.find(dbnAuditingDB))
    {
        if (m_isAudit)
            m_lines.push_back({"Table", "ID", {}, "Name", "Submitted", "Audited", "Difference", {}, {}});
        else
            m_lines.push_back({"Table", "ID", {}, "Name", {}, "Amount", {}, {}, {}});
    }

    void addRow(const ORBRecord& row, int depth)
    {
        Line& line = add(row, pfnAmount);
        line[Table] = row.tableSchema().fullName();
        line[ID] = intToStr(row.id());
        line[Name] = QString(2 * depth, ' ') + textOf(row, row.hasField(pfnNodeName) ? pfnNodeName : pfnDescription);
        if (row.hasField(pfnCode)) {
            line[Code] = textOf(row, pfnCode);
            m_lines.front()[Code] = QStringLiteral("Code");
        }
        if (isSubmittedOnly(row))
            line[Mark] = QStringLiteral("submitted only");
        if (row.hasField(pfnAuditingDeltaRemark) && !row.isNull(pfnAuditingDeltaRemark)) {
            line[Remark] = textOf(row, pfnAuditingDeltaRemark);
            m_lines.front()[Remark] = QStringLiteral("Remark");
        }
    }

    /// A line of the unit's cost index of this `part`, when it has one.
    void addCostPart(const ORBTable& costIndexes, CostPart part, const QString& name)
    {
        if (const ORBRecord row = costIndexes.locate(pfnCostIndexID, static_cast<int>(part)))
            add(row, pfnValue)[Name] = name;
    }

    QString text() const
    {
        std::array<int, ColumnCount> widths{};
        for (const Line& line : m_lines) {
            for (int column = 0; column < ColumnCount; ++column)
                widths[column] = std::max(widths[column], displayWidth(line[column]));
        }
        QString text;
        for (const Line& line : m_lines) {
            for (int column = 0; column < ColumnCount; ++column) {
                const QString padding(widths[column] - displayWidth(line[column]), ' ');
                const bool isText =
                    column == Table || column == Code || column == Name || column == Mark || column == Remark;
                if (widths[column] > 0)
                    text += (isText ? line[column] + padding : padding + line[column]) + "  ";
            }
            while (text.endsWith(' '))
                text.chop(1);
            text += '\n';
        }
        return text;
    }

private:
    Line& add(const ORBRecord& row, const QString& amountField)
    {
        Line& line = m_lines.emplace_back();
        const double audited = centsOf(row, amountField);
        line[Audited] = moneyText(audited);
        if (const QString field = c_sSSPrefix + amountField; m_isAudit && row.hasField(field) && !row.isNull(field)) {
            const double submitted = centsOf(row, field);
            line[Submitted] = moneyText(submitted);
            line[Difference] = moneyText(audited - submitted);
        }
        return line;
    }

    bool m_isAudit;
    std::vector<Line> m_lines;
};

/// A row whose parent is gone counts as a root, so that no row goes unlisted.
bool isListedAtTop(const ORBRecord& row)
{
    return !row.hasField(pfnPID) || !row.masterRecord(pfnPID);
}

/// Lists a row, the `items` that it is the title of, and its children.
void addTree(Listing& listing, const ORBRecord& row, int depth, const ORBTable& items = {})
{
    listing.addRow(row, depth);
    if (items) {
        for (const ORBRecord& item : rowsLinkedTo(items, row.tableSchema().primaryKey(), row.id())) {
            if (isListedAtTop(item))
                addTree(listing, item, depth + 1);
        }
    }
    for (const ORBRecord& child : childrenOf(row))
        addTree(listing, child, depth + 1, items);
}

void addForest(Listing& listing, const ORBTable& table, const ORBTable& items = {})
{
    for (const ORBRecord& row : table) {
        if (isListedAtTop(row))
            addTree(listing, row, 0, items);
    }
}

void addWork(Listing& listing, const ORBTable& titles, const ORBTable& items)
{
    addForest(listing, titles, items);
    for (const ORBRecord& item : items) {
        if (isListedAtTop(item) && !item.masterRecord(titles.tableSchema().primaryKey()))
            addTree(listing, item, 0);
    }
}

QString showProject(const ORBModel& bid)
{
    Listing listing(bid);
    addForest(listing, businessTable(bid, ptnBidNode));
    return listing.text();
}

QString showUnit(const QString& modelFile)
{
    const ORBModel unit = VELShareORBUtils::loadORBModel(modelFile);
    Listing listing(unit);
    if (const ORBTable billTitles = findBusinessTable(unit, ptnFBFXBQItemTitle))
        addWork(listing, billTitles, businessTable(unit, ptnFBFXBQItem));
    else if (const ORBTable normTitles = findBusinessTable(unit, ptnFBFXNormItemTitle))
        addWork(listing, normTitles, businessTable(unit, ptnFBFXNormItem));

    const ORBTable costIndexes = businessTable(unit, ptnCostIndex);
    if (!costIndexes.locate(pfnCostIndexID, static_cast<int>(CostPart::Total)))
        throw VELException(QStringLiteral("the unit has no total among its cost indexes"));
    for (const auto& [part, name] : totalParts)
        listing.addCostPart(costIndexes, part, name);
    return listing.text();
}

QString show(const IVELDataProvider& provider, const QString& file, std::optional<int> nodeID)
{
    const auto* project = dynamic_cast<const IVELBidDataProvider*>(&provider);
    if (!project && nodeID)
        throw VELException(QStringLiteral("it is a single unit, which has no node %1").arg(*nodeID));
    if (!project)
        return showUnit(dynamic_cast<const IVELJobDataProvider&>(provider).getJobORBFile());
    if (!nodeID)
        return showProject(project->getReadOnlyBidModel());
    const ORBModel bid = project->getReadOnlyBidModel();
    const ORBRecord node = businessTable(bid, ptnBidNode).findByID(*nodeID);
    const IVELJobFileInfo* entry = project->findJobFileInfo(*nodeID);
    const bool isUnit = node && node.asEnum<NodeType>(pfnNodeType) == NodeType::Unit;
    // A unit without an entry is damage unless the archive lacks its file too, as a contrast leaves a unit that neither
    // side had: the list of files is then to blame, as in every other command.
    if (isUnit && !entry)
        KAVUtils::requireNodeFiles(*project, file, KAVUtils::NodeEntry::Optional);
    // Every node with a file of its own shows, the project's and buildings' own costs as well as units, as edit takes
    // them.
    if (!entry || !node)
        refuseNoUnit(*project, *nodeID);
    return showUnit(entry->getFilePath());
}

/// A line that tells of an audit that an earlier version saved, and how to bring it current; nothing for others.
QString outdatedNote(const IVELDataProvider& provider)
{
    const QVersionNumber saved = VELFileUtils::getProjVersionInfo(provider.getWorkPath());
    if (!provider.isAudit() || !checkProjectNeedUpdate(getProgramVersion(), saved))
        return {};
    const QString version =
        saved.isNull() ? QStringLiteral("an earlier version") : QStringLiteral("version %1").arg(saved.toString());
    return QStringLiteral("This audit was saved by %1, before this program's %2: its figures are shown as saved, "
                          "and \"costaudit upgrade\" brings it current.\n")
        .arg(printable(version), getProgramVersion().toString());
}

} // namespace

QString showFile(const QString& file, std::optional<int> nodeID, const QString& password)
{
    const std::unique_ptr<IVELDataProvider> provider = unpackFile(file, password);
    return FailureContext::concerning({.file = file},
                                      [&] { return outdatedNote(*provider) + show(*provider, file, nodeID); });
}
