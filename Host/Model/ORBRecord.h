#pragma once

#include "ORBRef.h"
#include "ORBSchema.h"
#include "WYNData.h"

#include <QVariant>

#include <initializer_list>
#include <memory>
#include <vector>

class ORBDatabase;
class ORBField;
class ORBModel;
class ORBRecordList;
class ORBTable;

/// A field given by name or by position. For arguments only: it borrows the name.
class ORBFieldRef
{
public:
    ORBFieldRef(const QString& name) : m_form(Form::Borrowed), m_borrowed(&name) {}
    ORBFieldRef(const char* name) : m_form(Form::Literal), m_literal(name) {}
    ORBFieldRef(int position) : m_position(position) {}

    /// The position in `schema`; throws when the schema has no such field.
    int positionIn(const ORBTableSchema& schema) const;
    QString describe() const;

private:
    enum class Form { Position, Borrowed, Literal };

    // Two words, so that it is passed in registers.
    Form m_form = Form::Position;
    int m_position = -1;
    union {
        const QString* m_borrowed = nullptr;
        const char* m_literal;
    };
};

/// A row. It is detached from `ORBTable::newRecord` until it is added and again once it is deleted; a detached row
/// can still be read and written.
///
/// Values are converted to the field's data type, and one that cannot be converted throws. The empty text is null.
/// Reading an expression field gives the value of its text; writing a value to it replaces the text. A calculated
/// field cannot be written, but the copy operations pass over it in silence.
class ORBRecord
{
public:
    ORBRecord() = default;
    /// For the model's own use.
    explicit ORBRecord(orb::Row* row);
    orb::Row& row() const;

    explicit operator bool() const { return m_row.get() != nullptr; }
    bool operator==(const ORBRecord&) const = default;

    int id() const;
    /// Links that hold the old id stay as they are.
    void setID(int id) const;
    /// The position in the table; -1 while detached.
    int recNo() const;
    bool isDetached() const;
    /// A number for the caller's use, neither saved nor rolled back; the sort key "@Tag" sorts by it.
    int tag() const;
    void setTag(int tag) const;

    ORBTable table() const;
    ORBDatabase database() const;
    ORBModel model() const;
    const ORBTableSchema& tableSchema() const;

    int fieldCount() const;
    ORBField operator[](int position) const;
    /// Empty when the table lacks the field.
    ORBField findField(const QString& name) const;
    bool hasField(const QString& name) const;

    /// An expression field is null when it has no text.
    bool isNull(ORBFieldRef field) const;
    /// The field is absent, or its expression or formula cannot be evaluated.
    bool isInvalid(const QString& field) const;
    QString asString(ORBFieldRef field) const;
    int asInteger(ORBFieldRef field) const;
    double asFloat(ORBFieldRef field) const;
    bool asBoolean(ORBFieldRef field) const;
    QVariant value(ORBFieldRef field) const;
    template <class Enum>
    Enum asEnum(ORBFieldRef field) const
    {
        return static_cast<Enum>(asInteger(field));
    }

    void setIsNull(ORBFieldRef field) const;
    void setAsString(ORBFieldRef field, const QString& value) const;
    void setAsInteger(ORBFieldRef field, int value) const;
    void setAsFloat(ORBFieldRef field, double value) const;
    void setAsBoolean(ORBFieldRef field, bool value) const;
    void setValue(ORBFieldRef field, const QVariant& value) const;
    template <class Enum>
    void setAsEnum(ORBFieldRef field, Enum value) const
    {
        setAsInteger(field, static_cast<int>(value));
    }

    /// The text of an expression field; of any other field, its value as text.
    QString expression(ORBFieldRef field) const;
    /// Throws for a text that is malformed or names something unknown. A data field takes the text's value.
    void setExpression(ORBFieldRef field, const QString& text) const;
    /// Evaluates an expression text for this row; the empty text gives null.
    WYNData evalExpr(const QString& text) const;

    ORBTable asTable(ORBFieldRef field) const;
    /// The row that a link points at; empty when the link is null or dangles.
    ORBRecord masterRecord(ORBFieldRef link) const;
    /// The rows of `table` (a full name, in this row's database) whose `link` ("~" and a field name) holds this
    /// row's id, in table order; with `wholeSubTree`, a tree's descendants at every depth, parents first.
    /// Empty when the database lacks the table or the table the link.
    ORBRecordList detailRecords(const QString& table, const QString& link, bool wholeSubTree) const;

    /// Copies one cell. An expression passes on its text to another expression field and, when its own data type
    /// is a text, to a text field; to any other field it passes on its value. A nested table is replaced whole.
    void copyValue(ORBFieldRef field, const ORBRecord& source, ORBFieldRef sourceField) const;
    /// Copies the cells that `rule` picks, without looking up a name: the way to copy many rows.
    void copyFrom(const ORBRecord& source, ORBCopyRule rule) const;
    /// Takes the id and every same-named value of `source`.
    void assign(const ORBRecord& source) const;

    /// Deletes the row and all that it owns, after telling the model's observers. Does nothing while detached.
    void Delete() const;

private:
    orb::Row& rowFor(const ORBFieldRef& field) const;

    orb::Handle<orb::Row> m_row;
};

/// One cell: a row and a field position.
class ORBField
{
public:
    ORBField() = default;
    ORBField(ORBRecord record, int position) : m_record(std::move(record)), m_position(position) {}

    explicit operator bool() const { return static_cast<bool>(m_record); }

    const ORBRecord& record() const { return m_record; }
    int position() const { return m_position; }
    const ORBFieldSchema& fieldSchema() const { return m_record.tableSchema()[m_position]; }
    const QString& fieldName() const { return fieldSchema().name; }
    FieldKind fieldKind() const { return fieldSchema().kind; }
    DataType dataType() const { return fieldSchema().dataType; }
    ORBRecord masterRecord() const { return m_record.masterRecord(m_position); }

    bool isNull() const { return m_record.isNull(m_position); }
    QString asString() const { return m_record.asString(m_position); }
    int asInteger() const { return m_record.asInteger(m_position); }
    double asFloat() const { return m_record.asFloat(m_position); }
    bool asBoolean() const { return m_record.asBoolean(m_position); }
    QVariant asVariant() const { return m_record.value(m_position); }
    QString expression() const { return m_record.expression(m_position); }

    void setIsNull() const { m_record.setIsNull(m_position); }
    void setAsString(const QString& value) const { m_record.setAsString(m_position, value); }
    void setAsInteger(int value) const { m_record.setAsInteger(m_position, value); }
    void setAsFloat(double value) const { m_record.setAsFloat(m_position, value); }
    void setAsBoolean(bool value) const { m_record.setAsBoolean(m_position, value); }
    void setAsVariant(const QVariant& value) const { m_record.setValue(m_position, value); }

private:
    ORBRecord m_record;
    int m_position = -1;
};

/// A list of rows. Copies share one list; a new handle has a new, empty one. Changing it changes no table.
class ORBRecordList
{
public:
    ORBRecordList() : m_rows(std::make_shared<std::vector<ORBRecord>>()) {}
    ORBRecordList(std::initializer_list<ORBRecord> rows) : m_rows(std::make_shared<std::vector<ORBRecord>>(rows)) {}
    // Declared so that a move copies, and no handle is ever left without a list.
    ORBRecordList(const ORBRecordList&) = default;
    ORBRecordList& operator=(const ORBRecordList&) = default;
    ~ORBRecordList() = default;

    int count() const { return static_cast<int>(m_rows->size()); }
    bool isEmpty() const { return m_rows->empty(); }
    ORBRecord operator[](int position) const;
    auto begin() const { return m_rows->cbegin(); }
    auto end() const { return m_rows->cend(); }

    void add(ORBRecord row) const { m_rows->push_back(std::move(row)); }
    void insert(int position, ORBRecord row) const;
    void Delete(int position) const;
    void clear() const { m_rows->clear(); }

private:
    void checkPosition(int position, int limit) const;

    std::shared_ptr<std::vector<ORBRecord>> m_rows;
};
