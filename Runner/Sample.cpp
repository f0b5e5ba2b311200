/*
 * Generates priced sample projects and single units whose content follows from the options. A unit
 * starts from a priced template, gets its description, fixed rows and seeded work, and is revised
 * on request. For a project, units are made on other threads and wait in a queue, while the
 * calling thread adds nodes and joins finished units to them in the order in which they were
 * added. Each unit draws from dice of its own, and the project's dice are used on the calling
 * thread alone, so thread timing does not affect the result.
 */
#include "Sample.h"

#include "DataFolder.h"
#include "NewProject.h"
#include "PrivateFolders.h"
#include "SampleRows.h"
#include "SampleWork.h"
#include "UnpackedFile.h"
#include "VELBidSyncUtils.h"
#include "VELDataProvider.h"
#include "VELProjectWriter.h"

#include <QThread>

#include <deque>
#include <future>

namespace {

constexpr int unitsPerSingleItem = 2;
constexpr int droppedUnit = 1;
constexpr double floorArea = 8600;
constexpr int mostUnitsMadeAhead = 4;
const QString projectName = QStringLiteral("滨河花园住宅小区");

// Units are numbered from zero: 0 and 1 belong to the first building, 2 and 3 to the second.
QString singleItemName(int unitNumber)
{
    return QStringLiteral("%1号楼").arg(unitNumber / unitsPerSingleItem + 1);
}

// Bill unit 4, for example, is in building 4 / 2 + 1 = 3 and has trade 4 % 3 = 1, which gives
// "3号楼地下室工程".
QString unitName(Template which, int number)
{
    if (which == Template::BidEditor)
        return QStringLiteral("项目级费用");
    constexpr const char* trades[] = {"土建工程", "地下室工程", "附属工程"};
    return singleItemName(number) + (which == Template::BuildingEditor ? "单项费用" : trades[number % 3]);
}

// Fills only empty values, so a repeated call leaves earlier GUIDs alone and serves the rows added
// since. The draws follow the order of fields, then rows, so a change of either order changes the
// GUIDs.
void giveGuids(const ORBTable& table, SampleDice& dice)
{
    const ORBTableSchema& schema = table.tableSchema();
    for (int field = 0; field < schema.fieldCount(); ++field) {
        const bool isNested = schema[field].kind == FieldKind::NestedTable;
        if (!isNested && schema[field].name != pfnGUID)
            continue;
        for (const ORBRecord& row : table) {
            if (isNested)
                giveGuids(row.asTable(field), dice);
            else if (row.isNull(field))
                row.setAsString(field, dice.guid());
        }
    }
}

/// To every row that has the field and no value yet.
void giveGuids(const ORBModel& model, SampleDice& dice)
{
    for (const ORBTable& table : model[0].tables())
        giveGuids(table, dice);
}

/// The contract of a settlement unit is the unit as first priced.
void recordContract(const ORBModel& unit)
{
    for (const ORBTable& table : unit[0].tables()) {
        if (!table.hasField(pfnJS_ContractQuantity))
            continue;
        for (const ORBRecord& row : table) {
            row.copyValue(pfnJS_ContractQuantity, row, pfnQuantity);
            row.copyValue(pfnJS_ContractRate, row, pfnRate);
            row.copyValue(pfnJS_ContractAmount, row, pfnAmount);
        }
    }
}

void describeUnit(const ORBModel& unit, const QString& name, const QString& region)
{
    const ORBPropTable option = optionOf(unit);
    option.setAsString(pfnProjectName, name);
    option.setAsString(pfnRegion, region);
    option.setAsString(pfnIndustry, "房屋建筑");
    option.setAsString(pfnNormDBSeriesID, "1");
    for (const QString& id : {pfnBQDBID, pfnNormDBID, pfnTradeTypeID, pfnBQTradeID, pfnNormTradeID})
        option.setAsInteger(id, 1);
    businessTable(unit, ptnProjectInfo).findByID(projectNameInfoID).setAsString(pfnContent, name);
}

/// Puts a project together in the work folder of the file that it is for. Its units are made and priced ahead, on
/// other threads, and join it in order.
class SampleProject
{
public:
    SampleProject(const SampleOptions& options, const QString& file)
        : m_options(options), m_project(projectName, options.region), m_dice{options.seed, 0, 0, 0}
    {
        dynamic_cast<VELDataProvider&>(m_project.provider())
            .holdFor(m_project.provider().getWorkPath(), file, FailureContext::Holds::Output);
        addSampleProjectRows(m_project.bidModel());
        // Comes before the dice are replaced for a revised project, so these rows get the same
        // GUIDs in both states of the project, while rows added later get different ones.
        giveGuids(m_project.bidModel(), m_dice);
        if (options.revised) {
            // Two ids go unused, so that no node has the id that it was submitted with.
            m_project.root().table().newRecord();
            m_project.root().table().newRecord();
            m_dice = SampleDice{options.seed, 0, 0, 1};
        }
        addNodes();
        // Waits for every remaining unit, because the GUIDs and adjustProject below need the
        // project complete.
        joinUnits(0);
        giveGuids(m_project.bidModel(), m_dice);
        if (options.adjustProject)
            options.adjustProject(m_project.bidModel(), m_project.funcDataModel());
    }

    void save(const QString& file, const QString& password) const
    {
        m_project.provider().setPassWord(password);
        m_project.save(file);
    }

private:
    void addNodes()
    {
        addUnit(m_project.root(), NodeType::ProjectLevel, Template::BidEditor, 0);
        ORBRecord singleItem;
        // A revised project runs one number further to make up for the dropped unit. With 3 units
        // the numbers are 0 to 3, and without 1 there remain 0, 2 and 3. With a single unit,
        // number 1 is the new unit, so nothing is dropped.
        for (int number = 0; number < m_options.units + (m_options.revised ? 1 : 0); ++number) {
            if (number % unitsPerSingleItem == 0) {
                singleItem = m_project.addNode(m_project.root(), NodeType::SingleItem, singleItemName(number));
                singleItem.setAsFloat(pfn_FloorArea, floorArea);
                addSampleNodeRows(singleItem);
            }
            if (number == 0)
                addSampleNodeRows(addUnit(singleItem, NodeType::Building, Template::BuildingEditor, 0));
            const bool isDropped = m_options.revised && number == droppedUnit && number < m_options.units;
            if (!isDropped)
                addUnit(singleItem, NodeType::Unit, number % 3 == 2 ? Template::NormUnit : Template::BillUnit, number);
        }
    }

    ORBRecord addUnit(const ORBRecord& parent, NodeType type, Template which, int number)
    {
        // Limits how many models are held at once. With 8 threads, 4 units may stay in the queue
        // before this one is added, so there are at most 5; with 2 threads, at most 3.
        joinUnits(std::min(QThread::idealThreadCount(), mostUnitsMadeAhead));
        ORBRecord node = m_project.addNode(parent, type, unitName(which, number));
        m_waiting.emplace_back(node, std::async(std::launch::async, [this, which, number] {
                                   ORBModel unit = makeSampleUnit(which, m_options, number);
                                   evaluate(unit);
                                   return unit;
                               }));
        return node;
    }

    /// The model remembers these values, so the thread that synchronises need not work them out.
    static void evaluate(const ORBModel& unit)
    {
        for (const ORBRecord& index : businessTable(unit, ptnCostIndex))
            index.value(pfnValue);
        for (const ORBRecord& resource : businessTable(unit, ptnResource))
            resource.value(pfnAmount);
    }

    void joinUnits(int leftWaiting)
    {
        // Strictly from the front, even if a later unit is ready sooner. Waiting on the future
        // also rethrows here what failed on the other thread. The adjusting function runs on the
        // calling thread, so it needs no locking of its own.
        for (; std::ssize(m_waiting) > leftWaiting; m_waiting.pop_front()) {
            const ORBRecord& node = m_waiting.front().first;
            const ORBModel unit = m_waiting.front().second.get();
            if (m_options.adjustUnit)
                m_options.adjustUnit(unit, node);
            VELBidSyncUtils::syncJobToBid(node, unit);
            m_project.addNodeFile(node, unit);
            node.setAsBoolean(pfnIsExistsVELFile, true);
        }
    }

    const SampleOptions& m_options;
    NewProject m_project;
    SampleDice m_dice;
    // Declared last and so destroyed first. The futures come from std::async and wait for their
    // threads on destruction, while the options that those threads read are still there.
    std::deque<std::pair<ORBRecord, std::future<ORBModel>>> m_waiting;
};

void writeSingleUnit(const QString& file, const SampleOptions& options, const QString& password)
{
    const ORBModel unit = makeSampleUnit(Template::BillUnit, options);
    if (options.adjustUnit)
        options.adjustUnit(unit, {});
    const std::unique_ptr<IVELJobDataProvider> provider = createSingleUnit(unit, options.region, file);
    provider->setPassWord(password);
    VELJobProjectWriter().write(file, provider.get(), {}, {});
}

} // namespace

ORBModel makeSampleUnit(Template which, const SampleOptions& options, int number)
{
    ORBModel unit = loadPricedTemplate(which);
    // Seeded by template and number, so a unit comes out the same whichever thread makes it and
    // whatever was made before.
    SampleDice dice{options.seed, static_cast<quint32>(which), static_cast<quint32>(number)};
    describeUnit(unit, unitName(which, number), options.region);
    addSampleUnitRows(unit);
    SampleWork work(unit, options.seed, options.bills, dice);
    work.addWork();
    // Has to precede the revision, or the contract would record the changed quantities and rates.
    recordContract(unit);
    giveGuids(unit, dice);
    if (options.revised) {
        work.revise();
        // Reaches only the rows that the revision added; the others keep the GUIDs by which they
        // were known before.
        giveGuids(unit, dice);
    }
    unit.fetchCommand();
    return unit;
}

void writeSample(const QString& file, const SampleOptions& options, const QString& password)
{
    requirePricedName(file);
    if (options.units < 0 || options.bills < 0)
        throw VELException(QStringLiteral("a sample cannot have a negative number of units or bills"));
    if (options.singleUnit)
        writeSingleUnit(file, options, password);
    else
        SampleProject(options, file).save(file, password);
}
