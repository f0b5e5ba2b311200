#include "Store.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace orb {

namespace {

/// A row of a deleted group with the number of tables that lie between it and the deleted row.
struct Member
{
    Ref<Row> row;
    int depth;
};

template <class Visit>
void forEachOwnedRow(Row& row, Visit visit)
{
    Shape& shape = row.shape();
    for (const Shape::Detail& detail : shape.ownedDetails) {
        const Column& link = detail.shape->columns[detail.link];
        Table& table = link.isTreeLink ? *row.table : *detail.shape->table;
        for (Row* owned : table.index(detail.link).find(row.id)) {
            if (link.masterOwnerLink < 0 || masterOf(*owned, detail.link) == &row)
                visit(*owned, !link.isTreeLink);
        }
    }
    for (int slot = 0; slot < shape.nestedCount; ++slot) {
        const Table* nested = row.nested[slot].get();
        for (int position = 0; nested && position < nested->rows().size(); ++position)
            visit(*nested->rows()[position], true);
    }
}

std::vector<Member> collectGroup(Row& root)
{
    std::vector<Member> group{{Ref<Row>(&root), 0}};
    QSet<const Row*> seen{&root};
    for (size_t next = 0; next < group.size(); ++next) {
        const int depth = group[next].depth;
        forEachOwnedRow(*group[next].row, [&](Row& owned, bool inOtherTable) {
            if (!seen.contains(&owned)) {
                seen.insert(&owned);
                group.push_back({Ref<Row>(&owned), depth + (inOtherTable ? 1 : 0)});
            }
        });
    }
    return group;
}

/// Twins first, then detail tables before their masters, and within a table from the last row to the first.
/// Putting the rows back in the reverse of this order, each at its old position, restores every table.
void sortForDeletion(std::vector<Member>& group)
{
    const Database* home = group.front().row->shape().database;
    QHash<const Shape*, int> depthOf;
    for (const Member& member : group) {
        int& depth = depthOf[&member.row->shape()];
        depth = std::max(depth, member.depth);
    }
    for (Member& member : group)
        member.depth = depthOf.value(&member.row->shape());

    const auto rank = [home](const Member& member) {
        const Row& row = *member.row;
        const qint64 ownerOrder = row.table->owner ? row.table->owner->order : 0;
        return std::tuple(row.shape().database != home, member.depth, row.shape().serial, ownerOrder, row.order);
    };
    std::sort(group.begin(), group.end(), [&](const Member& a, const Member& b) { return rank(a) > rank(b); });
}

} // namespace

Row* masterOf(Row& row, int link)
{
    Shape& shape = row.shape();
    const Column& column = shape.columns[link];
    if (column.schema->kind != FieldKind::Link)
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
    std::vector<Member> group = collectGroup(row);
    sortForDeletion(group);

    Model& model = *row.shape().model;
    const ORBBeforeDeleteRecordEventList& observers = model.events.beforeDeleteEventList();
    if (!observers.isEmpty() && !model.loading && model.pausedEvents == 0 && model.lockedObservers == 0) {
        for (const Member& member : group)
            observers.notify(ORBRecord(member.row.get()));
    }
    for (const Member& member : group)
        member.row->table->remove(*member.row);
}

} // namespace orb
