/*
 * Implements the row handle, the field references that it takes and the list of rows. A cell
 * access turns the field reference into a checked position in the row's schema and hands that
 * position to the orb functions that read, write or copy the cell. A handle is a counted pointer
 * to a stored row, so its const methods still change the row, and handles to the same row see each
 * other's writes. Methods reach the row through row() or rowFor(), which throw on an empty handle
 * rather than dereference null.
 */
#include "ORBRecord.h"

#include "Exceptions.h"
#include "Internal/Language.h"
#include "MIRStrings.h"

namespace {

/// A field's value through `convert`; a value that does not convert is reported with its table and field.
template <class Result>
Result readAs(orb::Row& row, const ORBFieldRef& field, Result (WYNData::*convert)() const)
{
    // The lookup and the read stay outside the try block, so an error from either passes on as it
    // was thrown; only a failed conversion is reported anew.
    const int position = field.positionIn(row.shape().schema);
    const WYNData value = orb::read(row, position);
    try {
        return (value.*convert)();
    } catch (const ORBException& failure) {
        // Nothing is returned on this path, so it depends on fail() throwing.
        row.shape().fail(position, failure.message());
    }
}

void writeAs(orb::Row& row, const ORBFieldRef& field, const WYNData& value)
{
    orb::write(row, field.positionIn(row.shape().schema), value);
}

// Walks depth first: each row is added before its own details. With rows 2 and 3 under 1, and 4
// under 2, the order for id 1 is 2, 4, 3. `details` shares its list with the caller's handle, so
// additions at each depth land in the same list.
void addDetails(const ORBIndexFile& index, int id, bool descend, const ORBRecordList& details)
{
    for (const ORBRecord& detail : index.records(id)) {
        details.add(detail);
        if (descend)
            addDetails(index, detail.id(), descend, details);
    }
}

} // namespace

int ORBFieldRef::positionIn(const ORBTableSchema& schema) const
{
    // A name that the schema lacks gives -1 and a position is taken unchecked, so the range test
    // below serves both. With four fields, 0 to 3 pass, while 4 and -1 throw.
    const int position = m_form == Form::Position   ? m_position
                         : m_form == Form::Borrowed ? schema.indexOf(*m_borrowed)
                                                    : schema.indexOf(m_literal);
    if (position < 0 || position >= schema.fieldCount())
        throw ORBException(QStringLiteral("table %1 has no field %2").arg(schema.fullName(), describe()));
    return position;
}

QString ORBFieldRef::describe() const
{
    if (m_form == Form::Position)
        return QStringLiteral("at position %1").arg(m_position);
    // The two pointers share a union, so only the one that m_form names may be read.
    return m_form == Form::Borrowed ? *m_borrowed : QString(m_literal);
}

// A null row gives a handle without a model, which tests as false. Otherwise the handle holds the
// model as well, because the row needs it.
ORBRecord::ORBRecord(orb::Row* row) : m_row(row ? row->shape().model : nullptr, row) {}

orb::Row& ORBRecord::row() const
{
    if (!m_row.get())
        throw ORBException(QStringLiteral("an empty row handle was used"));
    return *m_row.get();
}

// Does the work of row() for the methods that take a field, so that the error can name the field
// that was asked for.
orb::Row& ORBRecord::rowFor(const ORBFieldRef& field) const
{
    if (!m_row.get())
        throw ORBException(QStringLiteral("field %1 was asked of an empty row handle").arg(field.describe()));
    return *m_row.get();
}

int ORBRecord::id() const
{
    return row().id;
}

void ORBRecord::setID(int id) const
{
    // The change goes through the table, unlike setTag, which writes straight into the row.
    row().table->setId(row(), id);
}

int ORBRecord::recNo() const
{
    // The test comes first so that the table is asked only for the position of an attached row.
    return isDetached() ? -1 : row().table->rows().positionOf(row());
}

bool ORBRecord::isDetached() const
{
    return !row().attached;
}

int ORBRecord::tag() const
{
    return row().tag;
}

void ORBRecord::setTag(int tag) const
{
    row().tag = tag;
}

ORBTable ORBRecord::table() const
{
    return ORBTable(row().table.get());
}

ORBDatabase ORBRecord::database() const
{
    return ORBDatabase(row().shape().database);
}

ORBModel ORBRecord::model() const
{
    return ORBModel(row().shape().model);
}

const ORBTableSchema& ORBRecord::tableSchema() const
{
    return row().shape().schema;
}

int ORBRecord::fieldCount() const
{
    return tableSchema().fieldCount();
}

ORBField ORBRecord::operator[](int position) const
{
    // The position is checked here, so a wrong one throws at once and not at the first use of the
    // ORBField.
    return {*this, ORBFieldRef(position).positionIn(tableSchema())};
}

ORBField ORBRecord::findField(const QString& name) const
{
    // A missing field is an ordinary result here, but an empty row handle still throws.
    const int position = rowFor(name).shape().schema.indexOf(name);
    return position < 0 ? ORBField() : ORBField(*this, position);
}

bool ORBRecord::hasField(const QString& name) const
{
    return rowFor(name).shape().schema.indexOf(name) >= 0;
}

bool ORBRecord::isNull(ORBFieldRef field) const
{
    orb::Row& self = rowFor(field);
    const int position = field.positionIn(self.shape().schema);
    const orb::Column& column = self.shape().columns[position];
    // The text is tested without a read, so a text that is not empty counts as not null even if
    // reading it would fail.
    if (column.storage == orb::Storage::Text)
        return self.texts[column.slot].isEmpty();
    if (column.storage == orb::Storage::Table)
        return self.nestedTable(position).rows().size() == 0;
    return orb::read(self, position).isNull();
}

bool ORBRecord::isInvalid(const QString& field) const
{
    // This stands outside the try block, so an empty row handle throws instead of being reported
    // as an invalid field.
    if (!hasField(field))
        return true;
    try {
        // Only whether this throws matters. A null cell does not throw, so it counts as valid.
        value(field);
        return false;
    } catch (const ORBException&) {
        return true;
    }
}

QString ORBRecord::asString(ORBFieldRef field) const
{
    return readAs(rowFor(field), field, &WYNData::asString);
}

int ORBRecord::asInteger(ORBFieldRef field) const
{
    return readAs(rowFor(field), field, &WYNData::asInteger);
}

double ORBRecord::asFloat(ORBFieldRef field) const
{
    return readAs(rowFor(field), field, &WYNData::asFloat);
}

bool ORBRecord::asBoolean(ORBFieldRef field) const
{
    return readAs(rowFor(field), field, &WYNData::asBoolean);
}

QVariant ORBRecord::value(ORBFieldRef field) const
{
    orb::Row& self = rowFor(field);
    const int position = field.positionIn(self.shape().schema);
    const WYNData data = orb::read(self, position);
    // Null leaves as an invalid QVariant before the switch, so it cannot turn into a 0 or false of
    // the field's type.
    if (data.isNull())
        return {};
    switch (self.shape().schema[position].dataType) {
    case DataType::Boolean:
        return data.asBoolean();
    case DataType::Integer:
        return data.asInteger();
    case DataType::Float:
        return data.asFloat();
    default:
        return data.asString();
    }
}

void ORBRecord::setIsNull(ORBFieldRef field) const
{
    writeAs(rowFor(field), field, WYNData());
}

void ORBRecord::setAsString(ORBFieldRef field, const QString& value) const
{
    writeAs(rowFor(field), field, WYNData(value));
}

void ORBRecord::setAsInteger(ORBFieldRef field, int value) const
{
    // A double holds every 32-bit int exactly, so 7 written here and 7.0 written by setAsFloat
    // pass on the same value.
    writeAs(rowFor(field), field, WYNData(static_cast<double>(value)));
}

void ORBRecord::setAsFloat(ORBFieldRef field, double value) const
{
    writeAs(rowFor(field), field, WYNData(value));
}

void ORBRecord::setAsBoolean(ORBFieldRef field, bool value) const
{
    writeAs(rowFor(field), field, WYNData(value));
}

void ORBRecord::setValue(ORBFieldRef field, const QVariant& value) const
{
    writeAs(rowFor(field), field, WYNData::fromVariant(value));
}

QString ORBRecord::expression(ORBFieldRef field) const
{
    const orb::Row& self = rowFor(field);
    const int position = field.positionIn(self.shape().schema);
    const orb::Column& column = self.shape().columns[position];
    return column.storage == orb::Storage::Text ? self.texts[column.slot] : asString(position);
}

void ORBRecord::setExpression(ORBFieldRef field, const QString& text) const
{
    orb::Row& self = rowFor(field);
    const int position = field.positionIn(self.shape().schema);
    // A field that is no expression gets the result and not the text, so it does not follow later
    // changes of what the text refers to.
    if (!self.shape().schema[position].isExpression())
        return orb::write(self, position, evalExpr(text));
    // Called for its check alone. When it throws, the write below is not reached and the cell
    // keeps its old text. The empty text and a plain number need no program.
    if (!text.isEmpty() && !parseNumber(text))
        orb::programFor(text, self.shape());
    orb::write(self, position, WYNData(text));
}

WYNData ORBRecord::evalExpr(const QString& text) const
{
    return orb::evaluateText(text, row());
}

ORBTable ORBRecord::asTable(ORBFieldRef field) const
{
    orb::Row& self = rowFor(field);
    return ORBTable(&self.nestedTable(field.positionIn(self.shape().schema)));
}

ORBRecord ORBRecord::masterRecord(ORBFieldRef link) const
{
    orb::Row& self = rowFor(link);
    // A null result of masterOf becomes an empty handle.
    return ORBRecord(orb::masterOf(self, link.positionIn(self.shape().schema)));
}

ORBRecordList ORBRecord::detailRecords(const QString& table, const QString& link, bool wholeSubTree) const
{
    // For the row's own table no lookup in the database is needed. The parameter hides the method
    // table(), hence the `this->` below.
    const bool ownTable = sameText(table, tableSchema().fullName());
    const ORBTable details = ownTable ? this->table() : database().findTable(table);
    // "~Parent" and "Parent" both look up the field "Parent". A missing table gives -1 just as a
    // missing field does, and both end in an empty list.
    const int field = details ? details.tableSchema().indexOf(link.startsWith(u'~') ? link.mid(1) : link) : -1;
    ORBRecordList rows;
    if (field >= 0) {
        // `field` is a position in the details' schema, so it may index this row's columns only
        // after ownTable has proved true. In another table the details' ids are no ids of masters,
        // so descending there would match unrelated rows.
        const bool descend = wholeSubTree && ownTable && row().shape().columns[field].isTreeLink;
        addDetails(ORBIndexFile(details, field), id(), descend, rows);
    }
    return rows;
}

void ORBRecord::copyValue(ORBFieldRef field, const ORBRecord& source, ORBFieldRef sourceField) const
{
    orb::Row& to = rowFor(field);
    orb::Row& from = source.rowFor(sourceField);
    // Each reference is resolved in its own row's schema, since the same name may stand at
    // different positions in the two tables.
    orb::copyCell(to, field.positionIn(to.shape().schema), from, sourceField.positionIn(from.shape().schema));
}

void ORBRecord::copyFrom(const ORBRecord& source, ORBCopyRule rule) const
{
    orb::copyCells(row(), source.row(), row().shape().planFor(source.row().shape(), rule));
}

void ORBRecord::assign(const ORBRecord& source) const
{
    // The copy rule leaves out the target's key, so the id has to be set separately.
    setID(source.id());
    copyFrom(source, sameNamedFields);
}

void ORBRecord::Delete() const
{
    // An observer may overwrite the handle that this was called on.
    const ORBRecord kept = *this;
    orb::deleteGroup(kept.row());
}

void ORBRecordList::checkPosition(int position, int limit) const
{
    if (position < 0 || position >= limit)
        throw ORBException(QStringLiteral("a list of %1 rows has no position %2").arg(count()).arg(position));
}

ORBRecord ORBRecordList::operator[](int position) const
{
    checkPosition(position, count());
    // Returns a copy of the handle, which stays usable when the list changes later.
    return (*m_rows)[position];
}

void ORBRecordList::insert(int position, ORBRecord row) const
{
    // The limit is exclusive, so one more than the count lets a row be appended. A list of three
    // rows accepts 0 to 3 here, but 0 to 2 in Delete and the index operator.
    checkPosition(position, count() + 1);
    m_rows->insert(m_rows->begin() + position, std::move(row));
}

void ORBRecordList::Delete(int position) const
{
    checkPosition(position, count());
    m_rows->erase(m_rows->begin() + position);
}
