#include "Store.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace orb {

namespace {

/// A row with all that it owns.
struct Group
{
    std::vector<Ref<Row>> rows;
    QSet<QPair<const Shape*, const Shape*>> ownerships; ///< master and detail, where their tables differ
};

template <class Visit>
void forEachOwnedRow(Row& row, Visit visit)
{
    Shape& shape = row.shape();
    for (const Shape::Detail& detail : shape.ownedDetails) {
        const Column& link = detail.shape->columns[detail.link];
        Table& table = link.isTreeLink ? *row.table : *detail.shape->table;
        const RowRun linked = table.rowsHolding(detail.link, row.id);
        for (int at = 0; at < linked.size(); ++at) {
            if (link.masterOwnerLink < 0 || masterOf(*linked[at], detail.link) == &row)
                visit(*linked[at]);
        }
    }
    for (int slot = 0; slot < shape.nestedCount; ++slot) {
        const Table* nested = row.nested[slot].get();
        for (int position = 0; nested && position < nested->rows().size(); ++position)
            visit(*nested->rows()[position]);
    }
}

Group collectGroup(Row& root)
{
    Group group{{Ref<Row>(&root)}};
    QSet<const Row*> seen{&root};
    for (size_t next = 0; next < group.rows.size(); ++next) {
        Row& master = *group.rows[next];
        forEachOwnedRow(master, [&](Row& owned) {
            if (&owned.shape() != &master.shape())
                group.ownerships.insert({&master.shape(), &owned.shape()});
            if (!seen.contains(&owned)) {
                seen.insert(&owned);
                group.rows.emplace_back(&owned);
            }
        });
    }
    return group;
}

/// The longest chain of masters above each table, so that a table with two masters lies below both.
QHash<const Shape*, int> tableDepths(const Group& group)
{
    QHash<const Shape*, int> depths;
    // No chain is longer than the number of ownerships, unless tables own each other.
    for (int round = 0; round < group.ownerships.size(); ++round) {
        QHash<const Shape*, int> deeper;
        for (const auto& [master, detail] : group.ownerships)
            deeper[detail] = std::max(deeper.value(detail), depths.value(master) + 1);
        if (deeper == depths)
            break;
        depths = deeper;
    }
    return depths;
}

/// Twins first, then detail tables before their masters, and within a table from the last row to the first.
/// Putting the rows back in the reverse of this order, each at its old position, restores every table.
std::vector<Ref<Row>> inDeletionOrder(Group group)
{
    const Database* home = group.rows.front()->shape().database;
    const QHash<const Shape*, int> depths = tableDepths(group);
    const auto rank = [&](const Ref<Row>& row) {
        const Shape& shape = row->shape();
        const qint64 ownerOrder = row->table->owner ? row->table->owner->order : 0;
        return std::tuple(shape.database != home, depths.value(&shape), shape.serial, ownerOrder, row->order);
    };
    std::sort(group.rows.begin(), group.rows.end(), [&](const auto& a, const auto& b) { return rank(a) > rank(b); });
    return std::move(group.rows);
}

} // namespace

Row* masterOf(Row& row, int link)
{
    Shape& shape = row.shape();
    const Column& column = shape.columns[link];
    if (!column.isLink)
        shape.fail(link, QStringLiteral("not a link"));
    const double id = row.numbers[column.slot];
    if (std::isnan(id))
        return nullptr;

    shape.bind();
    Table* table = nullptr;
    if (column.isTreeLink) {
        table = row.table.get();
    } else if (column.masterOwnerLink >= 0) {
        if (Row* owner = masterOf(row, column.masterOwnerLink))
            table = &owner->nestedTable(column.master->ownerField);
    } else if (column.master) {
        table = column.master->table;
    }
    return table ? table->findById(static_cast<int>(id)) : nullptr;
}

void deleteGroup(Row& row)
{
    if (!row.attached)
        return;
    row.shape().bind();
    const std::vector<Ref<Row>> group = inDeletionOrder(collectGroup(row));

    Model& model = *row.shape().model;
    const ORBBeforeDeleteRecordEventList& observers = model.events.beforeDeleteEventList();
    if (!observers.isEmpty() && !model.loading && model.pausedEvents == 0 && model.lockedObservers == 0) {
        for (const Ref<Row>& member : group)
            observers.notify(ORBRecord(member.get()));
    }
    for (const Ref<Row>& member : group)
        member->table->remove(*member);
}

} // namespace orb
