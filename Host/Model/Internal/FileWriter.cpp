/*
 * Turns a model into one CBOR byte array: a pool with the lengths and letters of the distinct
 * texts, then the list of databases. The walk over databases and tables writes each table's
 * schema, its row count and its rows, regrouped into columns. Names and texts met on the way go
 * through one shared pool, which answers with a code. The pool is therefore complete only after
 * the walk, so the databases are encoded into a buffer of their own and joined to it at the end.
 */
#include "ORBFile.h"
#include "PackedColumn.h"

#include <QCborStreamWriter>
#include <QtEndian>

namespace orb {

namespace {

void writeColumn(QCborStreamWriter& out, const ColumnWriter& column)
{
    contentLimit.check(column.bytes().size());
    out.appendByteString(column.bytes().data(), std::ssize(column.bytes()));
}

class TextPoolWriter
{
public:
    explicit TextPoolWriter(Footprint& footprint) : m_footprint(footprint) {}

    // A text is stored once. Its first use returns NextText, later uses the number it got then,
    // counted from FirstKnownText in order of first use: "a", "b", "a" give NextText, NextText,
    // FirstKnownText.
    quint64 codeOf(const QString& text)
    {
        if (text.isEmpty())
            return NullText;
        // A new entry starts at 0, so the test below tells new from known only while NullText is
        // 0.
        quint64& code = m_codes[text];
        if (code != NullText)
            return code;
        code = FirstKnownText + m_codes.size() - 1;
        contentLimit.check((quint64(m_letters.size()) + text.size()) * sizeof(QChar));
        m_footprint.addText();
        m_lengths.addCode(text.size());
        m_letters += text;
        return NextText;
    }

    /// As UTF-16, which keeps every QString as it is, even one with half a surrogate pair.
    void write(QCborStreamWriter& out) const
    {
        // Left uninitialized because the conversion fills every byte. Little-endian order makes
        // the result the same on any host.
        QByteArray letters(m_letters.size() * static_cast<int>(sizeof(QChar)), Qt::Uninitialized);
        qToLittleEndian<quint16>(m_letters.constData(), m_letters.size(), letters.data());
        writeColumn(out, m_lengths);
        out.append(letters);
    }

private:
    Footprint& m_footprint;
    QHash<QString, quint64> m_codes;
    ColumnWriter m_lengths;
    QString m_letters;
};

/// Gathers the rows of one shape into columns. The nested tables of a field all go into one set of columns.
class RowsWriter
{
public:
    RowsWriter(const Shape& shape, TextPoolWriter& texts, Footprint& footprint)
        : m_shape(shape), m_texts(texts), m_footprint(footprint), m_columns(shape.columns.size())
    {
        // One writer for each nested column, in column order. addCell finds it by column.slot, so
        // the slots of nested columns must count up from 0 in that same order.
        for (const Column& column : shape.columns) {
            if (column.nested)
                m_nested.emplace_back(*column.nested, texts, footprint);
        }
    }

    void add(Table& table)
    {
        m_footprint.addRows(m_shape, table.rows().size());
        for (int position = 0; position < table.rows().size(); ++position) {
            const Row& row = *table.rows()[position];
            for (size_t field = 0; field < m_columns.size(); ++field)
                addCell(row, m_shape.columns[field], m_columns[field]);
        }
    }

    void write(QCborStreamWriter& out) const
    {
        // The announced length must match what follows: the next id, a byte string for each
        // column, even one without storage, and an array for each nested column. Four columns, one
        // of them nested, give 1 + 4 + 1 = 6 items.
        out.startArray(1 + m_columns.size() + m_nested.size());
        out.append(m_shape.nextId);
        for (const ColumnWriter& column : m_columns)
            writeColumn(out, column);
        for (const RowsWriter& nested : m_nested)
            nested.write(out);
        out.endArray();
    }

private:
    void addCell(const Row& row, const Column& column, ColumnWriter& cells)
    {
        switch (column.storage) {
        case Storage::Id:
            return cells.addWhole(row.id);
        case Storage::Number:
            return column.schema->dataType == DataType::Float ? cells.addFloat(row.numbers[column.slot])
                                                              : cells.addWhole(row.numbers[column.slot]);
        case Storage::Text:
            return cells.addCode(m_texts.codeOf(row.texts[column.slot]));
        case Storage::Table:
            // The cell holds just the row count, by which the joined nested columns can be split
            // again: tables of 2, 0 and 3 rows give the cells 2, 0, 3 and five nested rows. A
            // missing table is written like an empty one.
            if (Table* nested = row.nested[column.slot].get()) {
                m_nested[column.slot].add(*nested);
                return cells.addCode(nested->rows().size());
            }
            return cells.addCode(0);
        case Storage::None:
            return;
        }
    }

    const Shape& m_shape;
    TextPoolWriter& m_texts;
    Footprint& m_footprint;
    std::vector<ColumnWriter> m_columns;
    std::vector<RowsWriter> m_nested;
};

class ModelWriter
{
public:
    QByteArray write(const Model& model)
    {
        startList(model.databases.size(), databaseLimit);
        for (const auto& database : model.databases)
            writeDatabase(*database);
        m_out.endArray();

        // The pool is complete only now, but a reader needs it first: the databases become the last item.
        QByteArray content;
        QCborStreamWriter head(&content);
        // The three items are text lengths, letters and databases. An array of known length has no
        // end marker in CBOR, so the third item can follow as ready bytes, without endArray.
        head.startArray(3);
        m_texts.write(head);
        contentLimit.check(quint64(content.size()) + m_databases.size());
        return content + m_databases;
    }

private:
    void startList(size_t count, const Limit& limit)
    {
        limit.check(count);
        m_out.startArray(count);
    }

    void writeText(const QString& text) { m_out.append(m_texts.codeOf(text)); }

    void writeName(const QString& name)
    {
        nameLimit.check(name.size());
        writeText(name);
    }

    void writeDatabase(const Database& database)
    {
        m_out.startArray(3);
        writeName(database.name);
        writeName(database.aliasName);
        startList(database.tables.size(), tableLimit);
        for (const Ref<Table>& table : database.tables)
            writeTable(*table);
        m_out.endArray();
        m_out.endArray();
    }

    void writeTable(Table& table)
    {
        m_out.startArray(3);
        writeSchema(table.shape->schema, 0);
        m_out.append(table.rows().size());
        RowsWriter rows(*table.shape, m_texts, m_footprint);
        rows.add(table);
        rows.write(m_out);
        m_out.endArray();
    }

    // Recurses through writeField for nested tables. The outermost schema has depth 0, and the
    // limit is checked before anything of a deeper one is written.
    void writeSchema(const ORBTableSchema& schema, int depth)
    {
        nestingLimit.check(depth);
        m_out.startArray(4);
        writeName(schema.fullName());
        m_out.append(static_cast<int>(schema.kind()));
        writeText(schema.displayName());
        startList(schema.fieldCount(), fieldLimit);
        for (const ORBFieldSchema& field : schema)
            writeField(field, depth);
        m_out.endArray();
        m_out.endArray();
    }

    void writeField(const ORBFieldSchema& field, int depth)
    {
        m_footprint.addField();
        const bool isNested = field.kind == FieldKind::NestedTable;
        quint64 flags = 0;
        // The position in fieldFlags is the bit number, so reordering that list changes what
        // stored flags mean. With only the first and third set, flags is 1 + 4 = 5.
        for (size_t bit = 0; bit < fieldFlags.size(); ++bit)
            flags |= quint64(field.*fieldFlags[bit]) << bit;

        m_out.startArray(3 + fieldNames.size() + fieldTexts.size() + (isNested ? 1 : 0));
        m_out.append(static_cast<int>(field.kind));
        m_out.append(static_cast<int>(field.dataType));
        m_out.append(flags);
        for (const auto name : fieldNames)
            writeName(field.*name);
        for (const auto text : fieldTexts)
            writeText(field.*text);
        if (isNested)
            writeSchema(*field.nestedTableSchema, depth + 1);
        m_out.endArray();
    }

    // The order of these members matters: m_texts keeps a reference to m_footprint and m_out a
    // pointer to m_databases, so each target must be declared before its user.
    Footprint m_footprint;
    TextPoolWriter m_texts{m_footprint};
    QByteArray m_databases;
    QCborStreamWriter m_out{&m_databases};
};

} // namespace

QByteArray encodeContent(const ORBModel& model)
{
    return ModelWriter().write(model.store());
}

} // namespace orb
