/*
 * Rebuilds a model from the content of a model file, which is a sequence of CBOR items in a fixed
 * order: the pool of texts, then the databases, and in each table the schema before the rows.
 * Names and cells refer to the pool by codes, some of which just mean the next unused text, so
 * reading anything in another order would give wrong texts. ItemReader guards the structure,
 * RowsReader turns packed columns back into rows, and a single Footprint adds up the memory for
 * the whole file. Anything unexpected ends the reading with an exception.
 */
#include "ORBFile.h"
#include "ORBScopes.h"
#include "PackedColumn.h"

#include <QCborStreamReader>
#include <QtEndian>

#include <algorithm>

namespace orb {

namespace {

/// Takes the items that the caller expects, and throws for anything else.
class ItemReader
{
public:
    explicit ItemReader(const QByteArray& content) : m_in(content), m_size(content.size()) {}

    bool atEnd() const { return m_in.currentOffset() == m_size; }

    /// The number of items that the array claims to have.
    quint64 enter()
    {
        expect(m_in.isArray() && m_in.isLengthKnown());
        // An item takes at least one byte, so an array that claims more items than there are bytes
        // left is refused before anyone loops over it.
        const quint64 length = m_in.length();
        expect(length <= bytesLeft() && m_in.enterContainer());
        return length;
    }

    // Fails if items are left over, so whoever enters an array has to take all of it.
    void leave() { expect(isSound() && !m_in.hasNext() && m_in.leaveContainer()); }

    template <class ReadItem>
    void takeList(const Limit& limit, ReadItem readItem)
    {
        quint64 count = enter();
        // Checked before the first item is read, so an excessive count costs no work.
        limit.check(count);
        for (; count > 0; --count)
            readItem();
        leave();
    }

    quint64 takeNumber(quint64 most = std::numeric_limits<int>::max())
    {
        expect(m_in.isUnsignedInteger());
        const quint64 number = m_in.toUnsignedInteger();
        if (number > most)
            failDamaged("a number is out of range");
        // Moves on only after the value was fetched, since the reader gives the number of its
        // current item.
        expect(m_in.next());
        return number;
    }

    template <class Enum>
    Enum takeOneOf(std::initializer_list<Enum> known, const char* otherwise)
    {
        const auto value = static_cast<Enum>(takeNumber());
        if (std::find(known.begin(), known.end(), value) == known.end())
            failDamaged(otherwise);
        return value;
    }

    // The claimed length is checked before the read can allocate for it. A byte string of known
    // length comes as one chunk; the second read has to report its end, and also moves the reader
    // on to the next item.
    QByteArray takeBytes()
    {
        expect(m_in.isByteArray() && m_in.isLengthKnown() && m_in.length() <= bytesLeft());
        const auto chunk = m_in.readByteArray();
        expect(chunk.status == QCborStreamReader::Ok && m_in.readByteArray().status == QCborStreamReader::EndOfString);
        return chunk.data;
    }

private:
    quint64 bytesLeft() const { return m_size - m_in.currentOffset(); }
    bool isSound() { return m_in.lastError() == QCborError::NoError; }

    void expect(bool holds)
    {
        // The argument has been evaluated by now, so an error that the call inside it caused is
        // noticed here too.
        if (!holds || !isSound())
            failDamaged("its content is malformed");
    }

    QCborStreamReader m_in;
    const qint64 m_size;
};

// The pool comes as two byte strings: the packed lengths, counted in characters, and the UTF-16
// letters of all texts in one block.
class TextPoolReader
{
public:
    void read(ItemReader& in, Footprint& footprint)
    {
        ColumnReader lengths(in.takeBytes());
        const QByteArray letters = in.takeBytes();
        size_t position = 0;
        while (!lengths.atEnd()) {
            const quint64 length = lengths.takeCode();
            // Dividing the bytes left avoids the overflow that multiplying a huge length could
            // cause: 10 bytes hold at most 5 characters, so a length of 6 fails. Empty texts are
            // refused, as they have a code of their own.
            if (length == 0 || length > (letters.size() - position) / sizeof(QChar))
                failDamaged("a text has a false length");
            footprint.addText();
            QString& text = m_texts.emplace_back(static_cast<int>(length), Qt::Uninitialized);
            // The letters are little-endian in the file and are brought into the byte order of the
            // machine.
            qFromLittleEndian<quint16>(letters.constData() + position, text.size(), text.data());
            position += length * sizeof(QChar);
        }
    }

    // With a pool of A and B, the codes 1, 1, 2 give A, B, A: a 1 takes the next unused text, and
    // from 2 on the code less 2 is the position. The pool no longer grows after `read`, so the
    // references stay valid.
    const QString& textOf(quint64 code)
    {
        if (code == NullText)
            return m_null;
        const quint64 position = code == NextText ? m_used++ : code - FirstKnownText;
        if (position >= m_texts.size())
            failDamaged("a text is missing from the pool");
        return m_texts[position];
    }

private:
    const QString m_null;
    std::vector<QString> m_texts;
    size_t m_used = 0;
};

/// The columns of one shape, from which rows are built one at a time: a false row count allocates nothing.
class RowsReader
{
public:
    // Takes the next id, then one byte string for each column, then the same again for each nested
    // shape. Columns without storage have a byte string too.
    RowsReader(Shape& shape, ItemReader& in, TextPoolReader& texts, Footprint& footprint)
        : m_shape(shape), m_texts(texts), m_footprint(footprint)
    {
        // One more than the largest id, which stands for a table that has no ids left; hence the
        // wider type.
        constexpr quint64 allIdsUsed = quint64(std::numeric_limits<int>::max()) + 1;
        in.enter();
        shape.nextId = std::max(shape.nextId, static_cast<qint64>(in.takeNumber(allIdsUsed)));
        m_columns.reserve(shape.columns.size());
        while (m_columns.size() < shape.columns.size())
            m_columns.emplace_back(in.takeBytes());
        for (const Column& column : shape.columns) {
            if (column.nested)
                m_nested.emplace_back(*column.nested, in, texts, footprint);
        }
        in.leave();
    }

    // The memory is reckoned before the first row is made. Each round takes one cell from every
    // column, so the columns advance together. The row starts with id 0 and has its real one by
    // the time it is appended.
    void fill(Table& table, quint64 count)
    {
        m_footprint.addRows(m_shape, count);
        for (; count > 0; --count) {
            const Ref<Row> row = Row::create(&table, 0);
            for (size_t field = 0; field < m_columns.size(); ++field)
                takeCell(*row, static_cast<int>(field));
            table.appendLoaded(*row);
        }
        table.checkTrees();
    }

    // May run only after the outermost table is filled: the owners share the nested columns, so
    // cells left after one owner may belong to the next. A column without storage has to be empty,
    // since no cell is ever taken from it.
    void checkAllTaken() const
    {
        if (!std::ranges::all_of(m_columns, &ColumnReader::atEnd))
            failDamaged("a column has too many cells");
        for (const RowsReader& nested : m_nested)
            nested.checkAllTaken();
    }

private:
    static double takeNumber(ColumnReader& cells, DataType type)
    {
        return type == DataType::Float     ? cells.takeFloat()
               : type == DataType::Boolean ? cells.takeWhole(0, 1)
                                           : cells.takeWhole();
    }

    static int takeId(ColumnReader& cells)
    {
        const double id = cells.takeWhole();
        // A whole number may be null, which arrives as NaN and has no defined cast to int.
        if (std::isnan(id))
            failDamaged("a row has no id");
        return static_cast<int>(id);
    }

    void takeCell(Row& row, int field)
    {
        const Column& column = m_shape.columns[field];
        ColumnReader& cells = m_columns[field];
        switch (column.storage) {
        case Storage::Id:
            row.id = takeId(cells);
            break;
        case Storage::Number:
            row.numbers[column.slot] = takeNumber(cells, column.schema->dataType);
            break;
        case Storage::Text:
            row.texts[column.slot] = m_texts.textOf(cells.takeCode());
            break;
        case Storage::Table:
            // The cell holds only the number of nested rows. Counts of 2, 0 and 1 give the first
            // two rows of the nested columns to the first owner and the third to the last; the
            // second owner gets no nested table at all.
            if (const quint64 count = cells.takeCode())
                m_nested[column.slot].fill(row.nestedTable(field), count);
            break;
        case Storage::None:
            break;
        }
    }

    Shape& m_shape;
    TextPoolReader& m_texts;
    Footprint& m_footprint;
    std::vector<ColumnReader> m_columns;
    std::vector<RowsReader> m_nested;
};

class ModelReader
{
public:
    explicit ModelReader(const QByteArray& content) : m_in(content) {}

    ORBModel read()
    {
        // Databases and tables are added while the model is in schema change mode, so the scope
        // has to be opened before the first of them.
        ORBModel model = ORBModel::create();
        const ModeScope schemaChange(model, ModelMode::SchemaChange);
        m_in.enter();
        m_texts.read(m_in, m_footprint);
        m_in.takeList(databaseLimit, [&] { readDatabase(model); });
        m_in.leave();
        // `leave` only vouches for the outermost array, so what comes after it needs a test of its
        // own.
        if (!m_in.atEnd())
            failDamaged("bytes follow its content");
        model.fetchCommand();
        return model;
    }

private:
    const QString& readText() { return m_texts.textOf(m_in.takeNumber()); }

    // Only names have this limit on their length; display names and formulas are read with
    // `readText`.
    const QString& readName()
    {
        const QString& name = readText();
        nameLimit.check(name.size());
        return name;
    }

    void readDatabase(const ORBModel& model)
    {
        m_in.enter();
        // Read in a statement of its own because the order in which arguments are evaluated is not
        // fixed, and the two names would otherwise be able to swap.
        const QString& name = readName();
        Database& database = model.addDatabase(name, readName()).store();
        m_in.takeList(tableLimit, [&] { readTable(database); });
        m_in.leave();
    }

    void readTable(Database& database)
    {
        m_in.enter();
        // The schema has to be in place first, as the shape tells how many columns follow and how
        // their cells are packed.
        Table& table = database.addTable(readSchema(0));
        const quint64 count = m_in.takeNumber();
        RowsReader rows(*table.shape, m_in, m_texts, m_footprint);
        rows.fill(table, count);
        rows.checkAllTaken();
        m_in.leave();
    }

    ORBTableSchema readSchema(int depth)
    {
        // Stops the recursion before it goes deeper. The table itself has depth 0, so eight levels
        // of nested tables pass and a ninth throws.
        nestingLimit.check(depth);
        m_in.enter();
        const QString& name = readName();
        ORBTableSchema schema(name, m_in.takeOneOf({TableKind::Rows, TableKind::Properties}, "unknown table kind"));
        schema.setDisplayName(readText());
        m_in.takeList(fieldLimit, [&] { schema.addField(readField(depth)); });
        m_in.leave();
        return schema;
    }

    ORBFieldSchema readField(int depth)
    {
        m_footprint.addField();
        ORBFieldSchema field;
        m_in.enter();
        field.kind =
            m_in.takeOneOf({FieldKind::Key, FieldKind::Link, FieldKind::Data, FieldKind::AltData, FieldKind::Expression,
                            FieldKind::Calculated, FieldKind::AltExpression, FieldKind::NestedTable},
                           "unknown field kind");
        field.dataType =
            m_in.takeOneOf({DataType::Text, DataType::Boolean, DataType::Integer, DataType::Float, DataType::LongText},
                           "unknown data type");
        // Five flags allow values up to 31. The lowest bit belongs to the first entry of
        // `fieldFlags`, so 5 sets `required` and `trimSpace`.
        const quint64 flags = m_in.takeNumber((1U << fieldFlags.size()) - 1);
        for (size_t bit = 0; bit < fieldFlags.size(); ++bit)
            field.*fieldFlags[bit] = (flags >> bit & 1) != 0;
        for (const auto name : fieldNames)
            field.*name = readName();
        for (const auto text : fieldTexts)
            field.*text = readText();
        // The nested schema is an item of the field's own array, present for this kind alone; with
        // any other kind it would be left over and make `leave` fail.
        if (field.kind == FieldKind::NestedTable)
            field.nestedTableSchema = std::make_shared<const ORBTableSchema>(readSchema(depth + 1));
        m_in.leave();
        return field;
    }

    ItemReader m_in;
    TextPoolReader m_texts;
    // Shared by texts, fields and rows of all tables, so the limit holds for their sum.
    Footprint m_footprint;
};

} // namespace

// Each call has its own reader, so pool and footprint start empty for every file.
ORBModel decodeContent(const QByteArray& content)
{
    return ModelReader(content).read();
}

} // namespace orb
