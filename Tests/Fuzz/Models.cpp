/*
 * Supplies the model fuzzers with their seeds and with one common round: decode, read everything,
 * delete a row, encode and decode again. The caller passes in the encoder or decoder, so the same
 * steps serve both the bare content and the whole file.
 */
#include "Models.h"

#include "Fuzzer.h"
#include "ORBFile.h"
#include "OneBillUnit.h"
#include "StoredModels.h"

namespace {

/// Reads every cell, and notes every row, nested ones included.
void readAll(const ORBTable& table, const ORBRecordList& rows)
{
    // Goes down into nested tables and adds their rows to the same list. Links and cells may
    // refuse with an ORBException, since a decoded model can hold formulas or links that do not
    // work out.
    for (const ORBRecord& row : table) {
        rows.add(row);
        require(table.findByID(row.id()) == row, "a row is found by its id");
        for (int field = 0; field < row.fieldCount(); ++field) {
            const FieldKind kind = row[field].fieldKind();
            if (kind == FieldKind::NestedTable)
                readAll(row.asTable(field), rows);
            else if (kind == FieldKind::Link)
                attempt([&] { row.masterRecord(field); });
            else
                attempt([&] { row.asString(field); });
        }
    }
}

ORBRecordList readAll(const ORBModel& model)
{
    ORBRecordList rows;
    for (const ORBDatabase& database : model.databases()) {
        for (const ORBTable& table : database.tables())
            readAll(table, rows);
    }
    return rows;
}

} // namespace

ORBModel makeSmallAudit()
{
    ORBModel unit = OneBillUnit(loadAuditTemplate(Template::BillUnit)).model();
    takeAsSubmitted(unit);
    return unit;
}

QByteArrayList modelSeeds(QByteArray (*encode)(const ORBModel&))
{
    return {encode(ORBModel::create()), encode(stored::richModel()), encode(loadPricedTemplate(Template::Project)),
            encode(makeSmallAudit())};
}

void fuzzModel(ORBModel (*decode)(const QByteArray&), const QByteArray& bytes)
{
    ORBModel model;
    if (!attempt([&] { model = decode(bytes); }))
        return;
    // The row depends on the bytes alone, so a replay deletes the same one: a hash of 12 with 5
    // rows picks row 2.
    if (const ORBRecordList rows = readAll(model); !rows.isEmpty())
        attempt([&] { rows[static_cast<int>(qHash(bytes) % rows.count())].Delete(); });
    const QByteArray saved = orb::encodeContent(model);
    // Compares two encodings of the model rather than the input, which may be in another form.
    // Nothing is caught here, so a failure to load is a finding.
    require(orb::encodeContent(orb::decodeContent(saved)) == saved, "what was saved loads as the same model");
}
