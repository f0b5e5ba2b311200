/*
 * Runs random edits on a model and on a naive reference side by side and compares the two after
 * each step, so that an error in the model's indexes, cascades or undo shows as a difference.
 * Editor draws an edit, applies it to both and lets the reference decide whether the model should
 * have refused it. Undo levels are whole copies of the reference on a stack. Each run uses one
 * seeded generator, so a failing seed and step can be replayed. The two other tests check index
 * searches against a list and a filter.
 */
#include "SmallUnit.h"
#include "VELORBUtils.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>

namespace {

using Cell = std::optional<int>;

// The order matters: fieldsOf and the names in tableOf are indexed by it, and kinds from BillTwin
// on live in the second database. KindCount sizes the arrays and must stay last.
enum Kind { Res, Line, Norm, Bill, BillTwin, StepTwin, KindCount };

/// The stored fields that are edited; "Value" comes first, links after it.
const std::array<QStringList, KindCount> fieldsOf{{{"Value"},
                                                   {"Value", "BillID", "NormID", "ResID"},
                                                   {"Value", "BillID"},
                                                   {"Value", "PID"},
                                                   {"Value", "BillID"},
                                                   {"Value", "StepID", "NormID"}}};
/// Ids and values are drawn from so few that links hit, dangle and clash.
constexpr int range = 10;

struct PlainRow
{
    Cell operator[](const QString& field) const { return cells.contains(field) ? cells.at(field) : Cell(); }

    int id = 0;
    std::map<QString, Cell> cells;
    std::vector<PlainRow> steps;
};
using PlainRows = std::vector<PlainRow>;

// An empty id finds nothing, since an int never equals an empty optional; this ends a climb at a
// root. Among equal ids the first row wins, which isSound uses to spot duplicates.
const PlainRow* byId(const PlainRows& rows, Cell id)
{
    const auto found = std::ranges::find(rows, id, &PlainRow::id);
    return found == rows.end() ? nullptr : &*found;
}

int valueOf(const PlainRow* row)
{
    return row ? (*row)["Value"].value_or(0) : 0;
}

/// The reference: no index, no journal and nothing remembered.
struct PlainUnit
{
    void removeWhere(Kind kind, const QString& link, int id)
    {
        // Walks a copy, because remove erases from this very table and, for bills, comes back here
        // for the children.
        for (const PlainRow& row : PlainRows(tables[kind])) {
            if (row[link] == id)
                remove(kind, row.id);
        }
    }

    // Both links must match, as step ids repeat from norm to norm: step 1 of norm 1 and step 1 of
    // norm 2 have different twins.
    void removeStepTwins(int norm, int step)
    {
        std::erase_if(tables[StepTwin], [&](auto& twin) { return twin["NormID"] == norm && twin["StepID"] == step; });
    }

    // The row itself goes last, since a norm must still be there to name its steps; its id must
    // therefore exist. A resource takes nothing with it, so lines that refer to it are left
    // dangling.
    void remove(Kind kind, int id)
    {
        if (kind == Norm) {
            removeWhere(Line, "NormID", id);
            for (const PlainRow& step : byId(tables[Norm], id)->steps)
                removeStepTwins(id, step.id);
        } else if (kind == Bill) {
            for (const Kind detail : {Line, Norm, BillTwin})
                removeWhere(detail, "BillID", id);
            removeWhere(Bill, "PID", id);
        }
        std::erase_if(tables[kind], [&](const PlainRow& row) { return row.id == id; });
    }

    double sum(Kind kind, const QString& link, int id) const
    {
        double total = 0;
        for (const PlainRow& row : tables[kind])
            total += row[link] == id ? amount(kind, row) : 0;
        return total;
    }

    // A norm with one line of value 3 on a resource of value 4 and steps of 2 and 5 gives 3 * 4 +
    // 2 + 5 = 19; its own value doesn't count. Bills recurse through sum to their child bills,
    // which ends because edit keeps no cycle.
    double amount(Kind kind, const PlainRow& row) const
    {
        if (kind == Line)
            return valueOf(&row) * valueOf(byId(tables[Res], row["ResID"]));
        if (kind == Bill)
            return sum(Norm, "BillID", row.id) + sum(Bill, "PID", row.id);
        if (kind == StepTwin) {
            const PlainRow* norm = byId(tables[Norm], row["NormID"]);
            return valueOf(&row) + valueOf(norm ? byId(norm->steps, row["StepID"]) : nullptr);
        }
        double total = sum(Line, "NormID", row.id);
        for (const PlainRow& step : row.steps)
            total += valueOf(&step);
        return total;
    }

    std::array<PlainRows, KindCount> tables;
};

// Climbs at most rows.size() + 1 links from a row; whoever is still on a row by then is going
// round. With 1 under 2 and 2 under 1, three climbs end on a row. Without PID the climb stops at
// once and duplicate ids alone decide.
bool isSound(const PlainRows& rows)
{
    return std::ranges::all_of(rows, [&](const PlainRow& row) {
        const PlainRow* ancestor = &row;
        for (size_t level = 0; ancestor && level <= rows.size(); ++level)
            ancestor = byId(rows, (*ancestor)["PID"]);
        return !ancestor && byId(rows, row.id) == &row;
    });
}

QVariant toVariant(Cell cell)
{
    return cell ? QVariant(*cell) : QVariant();
}

ORBTable tableOf(const ORBModel& model, Kind kind)
{
    const std::array names{"Res", "A:Line", "A:Norm", "A:Bill", "A:Bill", "StepTwin"};
    return model.table(kind < BillTwin ? "Business" : "Audit", names[kind]);
}

void expectSameRows(const ORBTable& table, const PlainRows& rows, const QStringList& fields, Cell sought)
{
    ASSERT_EQ(table.recordCount(), std::ssize(rows)) << table.fullName();
    for (int position = 0; position < table.recordCount(); ++position) {
        const ORBRecord row = table[position];
        ASSERT_EQ(row.id(), rows[position].id) << table.fullName();
        ASSERT_EQ(row.recNo(), position);
        ASSERT_EQ(table.findByID(row.id()), row);
        for (const QString& field : fields)
            ASSERT_EQ(row.value(field), toVariant(rows[position][field])) << table.fullName() << ' ' << field;
        if (row.hasField("Steps"))
            expectSameRows(row.asTable("Steps"), rows[position].steps, {"Value"}, sought);
    }
    ASSERT_EQ(bool(table.findByID(sought.value_or(-1))), byId(rows, sought) != nullptr);
    for (const QString& field : fields) {
        std::vector<int> ids;
        for (const PlainRow& row : rows) {
            if (row[field] == sought)
                ids.push_back(row.id);
        }
        ASSERT_EQ(SmallUnit::idsOf(table.indexFiles().find(field).records(toVariant(sought))), ids);
        const QString filter = field + " = " + (sought ? QString::number(*sought) : "NULL");
        ASSERT_EQ(SmallUnit::idsOf(table.createRecordList(filter)), ids) << filter;
    }
}

void expectSame(const ORBModel& model, const PlainUnit& plain, Cell sought)
{
    for (const Kind kind : {Res, Line, Norm, Bill, BillTwin, StepTwin}) {
        const ORBTable table = tableOf(model, kind);
        const PlainRows& rows = plain.tables[kind];
        ASSERT_NO_FATAL_FAILURE(expectSameRows(table, rows, fieldsOf[kind], sought));
        // Doubles can be compared exactly here: values are whole numbers from 0 to 9, so sums and
        // products aren't rounded.
        for (int position = 0; table.hasField("Amount") && position < table.recordCount(); ++position)
            ASSERT_EQ(table[position].asFloat("Amount"), plain.amount(kind, rows[position])) << table.fullName();
    }
}

/// Makes each edit twice: in the model and in the reference.
class Editor
{
public:
    explicit Editor(unsigned seed) : m_random(seed) {}

    void step()
    {
        const int choice = below(100);
        // Updates and transactions alternate by depth, so the kind of the open level need not be
        // stored. At depth 0 an update is opened; at depth 1 the flag is false, and closing picks
        // endUpdate or cancelUpdate to match.
        const bool asUpdate = m_saved.size() % 2 == 0;
        if (choice < 6) {
            asUpdate ? model.beginUpdate() : model.beginTransaction();
            m_saved.push_back(plain);
        } else if (choice < 14 && !m_saved.empty()) {
            if (choice < 10) {
                asUpdate ? model.endTransaction() : model.endUpdate();
            } else {
                asUpdate ? model.rollback() : model.cancelUpdate();
                plain = m_saved.back();
            }
            m_saved.pop_back();
        } else {
            editSomeTable();
        }
    }

    Cell anyCell() { return below(6) == 0 ? Cell() : Cell(below(range)); }

    const ORBModel model = SmallUnit().model;
    PlainUnit plain;

private:
    // The limit must not be 0. A remainder gives the same numbers on every platform, which a
    // standard distribution doesn't promise.
    int below(size_t limit) { return static_cast<int>(m_random() % limit); }

    void editSomeTable()
    {
        const auto kind = static_cast<Kind>(below(KindCount));
        const ORBTable table = tableOf(model, kind);
        PlainRows& rows = plain.tables[kind];
        const bool deletes = below(10) == 0;
        const int at = rows.empty() ? -1 : below(rows.size());

        if (kind == Norm && at >= 0 && below(3) > 0) {
            PlainRows& steps = rows[at].steps;
            if (!deletes || steps.empty())
                return edit(table[at].asTable("Steps"), steps, {"Value"});
            const int position = below(steps.size());
            table[at].asTable("Steps")[position].Delete();
            plain.removeStepTwins(rows[at].id, steps[position].id);
            steps.erase(steps.begin() + position);
        } else if (deletes && at >= 0) {
            table[at].Delete();
            plain.remove(kind, rows[at].id);
        } else {
            edit(table, rows, fieldsOf[kind]);
        }
    }

    /// The model must refuse exactly those edits that give a duplicate id or a cycle.
    void edit(const ORBTable& table, PlainRows& rows, const QStringList& fields)
    {
        // The edit is tried on a copy, which apply changes before the model can refuse, so the
        // copy shows the attempted state. If ids 3 and 5 become 3 and 3, the model must have
        // thrown, and rows keeps 3 and 5.
        PlainRows changed = rows;
        bool refused = false;
        try {
            apply(table, changed, fields);
        } catch (const ORBException&) {
            refused = true;
        }
        ASSERT_EQ(refused, !isSound(changed));
        if (!refused)
            rows = changed;
    }

    void apply(const ORBTable& table, PlainRows& rows, const QStringList& fields)
    {
        const int choice = rows.empty() ? 0 : below(100);
        const int at = below(rows.size() + (choice < 50 ? 1 : 0));
        const QString field = fields[below(fields.size())];
        if (choice < 50) {
            PlainRow& added = *rows.insert(rows.begin() + at, {below(range)});
            const ORBRecord row = table.newRecord();
            row.setID(added.id);
            for (const QString& name : fields)
                row.setValue(name, toVariant(added.cells[name] = anyCell()));
            table.insert(at, row);
        } else if (choice < 80) {
            table[at].setValue(field, toVariant(rows[at].cells[field] = anyCell()));
        } else if (choice < 92) {
            // Links to the old id are not carried along on either side; they dangle until a row
            // takes that id again.
            table[at].setID(rows[at].id = below(range));
        } else if (choice < 96) {
            // Empty sorts as 0 and equal rows keep their order, so 2, NULL, 0 becomes NULL, 0, 2.
            std::ranges::stable_sort(rows, {}, [&](const PlainRow& row) { return row[field].value_or(0); });
            table.sort(field);
        } else if (choice < 99) {
            std::ranges::reverse(rows);
            for (const ORBRecord& row : table)
                row.setTag(-row.recNo());
            table.sort("@Tag");
        } else {
            // Unlike a deletion, clearing leaves linked rows in other tables alone, and the twins
            // of cleared steps as well.
            rows.clear();
            table.clear();
        }
    }

    std::mt19937 m_random;
    std::vector<PlainUnit> m_saved;
};

} // namespace

TEST(RandomEdits, AgreeWithAPlainReferenceAndSurviveSavingAndCloning)
{
    const TempFolder folder;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Editor editor(seed);
        for (int step = 0; step < 1000; ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            ASSERT_NO_FATAL_FAILURE(editor.step());
            ASSERT_NO_FATAL_FAILURE(expectSame(editor.model, editor.plain, editor.anyCell()));
        }
        VELORBUtils::saveModelToFile(editor.model, folder.path("unit.ORB"));
        const ORBModel loaded = VELShareORBUtils::loadORBModel(folder.path("unit.ORB"));
        const ORBModel cloned = editor.model.clone();
        // Drawn after both copies were made, so that it can't affect them. Equal ids show that
        // file and clone also carry the ids already used up.
        const int nextId = tableOf(editor.model, Bill).newRecord().id();
        for (const ORBModel& copy : {loaded, cloned}) {
            expectSame(copy, editor.plain, editor.anyCell());
            EXPECT_EQ(tableOf(copy, Bill).newRecord().id(), nextId);
        }
    }
}

TEST(RandomEdits, CrowdedInsertsKeepPositionsAndIndexOrder)
{
    const SmallUnit unit;
    const ORBIndexFile index = unit.resources.indexFiles().find("Value");
    std::mt19937 random(1);
    std::vector<int> ids;
    for (int count = 0, spot = 0; count < 5000; ++count) {
        // Every 500 inserts the place jumps; in between, a row goes in right before or after the
        // previous one, which crowds them. The place grows by at most one per insert, so it never
        // passes the end.
        spot = count % 500 == 0 ? static_cast<int>(random() % (count + 1)) : spot + static_cast<int>(random() % 2);
        const ORBRecord row = unit.resources.newRecord();
        row.setAsInteger("Value", 1);
        unit.resources.insert(spot, row);
        ids.insert(ids.begin() + spot, row.id());
        ASSERT_EQ(row.recNo(), spot);
        ASSERT_EQ(index.find(1).id(), ids.front());
    }
    EXPECT_EQ(SmallUnit::idsOf(unit.resources), ids);
    EXPECT_EQ(SmallUnit::idsOf(index.records(1)), ids);
}

TEST(RandomEdits, LinksThatAscendAreFoundAsAScanFindsThem)
{
    const SmallUnit unit;
    const ORBTable lines = tableOf(unit.model, Line);
    std::mt19937 random(1);
    constexpr int count = 3000;
    for (int position = 0, norm = 0; position < count; ++position) {
        const ORBRecord line = lines.newRecord();
        // Links rise by 2 about once in 20 rows, so they are even and the odd numbers between them
        // have no rows.
        norm += random() % 20 == 0 ? 2 : 0;
        line.setValue("NormID", toVariant(position < 10 ? Cell() : norm));
        lines.append(line);
    }
    // Each search follows a deletion in the middle of its rows; the many far ones bring in the index half way.
    for (int round = 0; round < 400; ++round) {
        const ORBRecord deleted = lines[static_cast<int>(random() % lines.recordCount())];
        deleted.Delete();
        ASSERT_FALSE(lines.findByID(deleted.id()));
        // The record is still read after its deletion. Adding 1 in every fifth round asks for a
        // link that falls into a gap.
        const int sought = deleted.asInteger("NormID") + (round % 5 == 0 ? 1 : 0);
        ASSERT_EQ(SmallUnit::idsOf(lines.indexFiles().find("NormID").records(sought)),
                  SmallUnit::idsOf(lines.createRecordList(QStringLiteral("NormID in [%1]").arg(sought))));
    }
}
