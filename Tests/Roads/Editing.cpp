/*
 * Takes comparable snapshots of a model's submitted side and runs the fixture that edits an audit.
 * submittedSideOf walks the tables gathered by allTablesOf and files the submitted values of a row
 * and its twin under the submitted id. A test takes that map before its edits; isWhole compares it
 * with a new one and then looks for owning links that lead nowhere. generate writes a sample audit
 * and hands it to open, which must have run before the accessors that go through m_session are
 * used.
 */
#include "Editing.h"

#include "KAVAuditingDBUtils.h"

namespace {

QStringList submittedValuesOf(const ORBRecord& row)
{
    QStringList values;
    const auto add = [&](const ORBField& field) { values << field.fieldName() + '=' + field.asString(); };
    for (int position = 0; position < row.fieldCount(); ++position) {
        if (row[position].fieldName().startsWith(c_sSSPrefix))
            add(row[position]);
    }
    const ORBRecord twin = KAVAuditingDBUtils::getAudiRecByBusRec(row, false);
    for (int position = 0; twin && position < twin.fieldCount(); ++position) {
        if (twin[position].fieldSchema().isData())
            add(twin[position]);
    }
    return values;
}

} // namespace

std::vector<ORBTable> allTablesOf(const ORBModel& model)
{
    std::vector<ORBTable> tables = model[0].tables();
    // Walks model[0].tables() and not the vector being returned, because push_back may reallocate
    // that one and break the loop. Tables nested inside nested tables are therefore not collected.
    for (const ORBTable& owners : model[0].tables()) {
        for (const ORBFieldSchema& field : owners.tableSchema()) {
            for (int owner = 0; field.nestedTableSchema && owner < owners.recordCount(); ++owner)
                tables.push_back(owners[owner].asTable(field.name));
        }
    }
    return tables;
}

SubmittedSide submittedSideOf(const ORBModel& model)
{
    SubmittedSide side;
    for (const ORBTable& table : allTablesOf(model)) {
        // A table without a submitted primary key gives a negative index, and a row may have none
        // set; neither case adds an entry.
        const int id = table.tableSchema().indexOf(c_sSSPrefix + table.tableSchema().primaryKey());
        for (const ORBRecord& row : table) {
            if (id >= 0 && !row.isNull(id))
                side.emplace(table.fullName() + ' ' + row.asString(id), submittedValuesOf(row));
        }
    }
    return side;
}

testing::AssertionResult isWhole(const ORBModel& model, const SubmittedSide& submitted)
{
    const SubmittedSide now = submittedSideOf(model);
    // Both maps are sorted by key, so the first mismatch is the first row lost, changed or
    // doubled. Rows with the same key compare in table order.
    const auto [was, is] = std::ranges::mismatch(submitted, now);
    if (was != submitted.end() || is != now.end()) {
        const auto text = [](auto row, auto end) {
            return row == end ? QString("nothing") : row->first + ": " + row->second.join(' ');
        };
        return testing::AssertionFailure() << "was " << text(was, submitted.end()) << "\nis  " << text(is, now.end());
    }
    for (const ORBDatabase& database : model.databases()) {
        for (const ORBTable& table : database.tables()) {
            for (const ORBFieldSchema& link : table.tableSchema()) {
                for (int position = 0; link.owning && position < table.recordCount(); ++position) {
                    if (const ORBRecord row = table[position]; !row.isNull(link.name) && !row.masterRecord(link.name))
                        return testing::AssertionFailure() << link.name << " dangles in " << database.name() << ", "
                                                           << VELEditCommands::describe(row);
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

void Editing::TearDown()
{
    m_session.reset();
    Road::TearDown();
}

void Editing::generate(const SampleOptions& options, KAVTransData process)
{
    open(readAndWrite(sample(options), "audit.kav5", process));
}

void Editing::open(const QString& file)
{
    // The session was built on *m_host, so it goes before the assignment below destroys that host.
    m_session.reset();
    m_host = std::make_unique<HostSession>(m_setup, file);
    m_session = std::make_unique<EditSession>(*m_host);
}

ORBRecordList Editing::unitNodes() const
{
    return rowsLinkedTo(businessTable(project(), ptnBidNode), pfnNodeType, static_cast<int>(NodeType::Unit));
}

ORBRecordList Editing::normsOf(const ORBRecord& bill) const
{
    return table(ptnFBFXNormItem).createRecordList(QString("BQItemID = %1 and IsNull(PID)").arg(bill.id()));
}
