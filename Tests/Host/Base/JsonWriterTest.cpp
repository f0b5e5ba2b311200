/*
 * Checks that JsonWriter, fed in portions, gives byte for byte the indented text that
 * QJsonDocument gives for the same document. writeIn takes a value apart down to a chosen depth
 * and hands over the rest whole, so one document passes through different mixes of calls. A
 * callback joins the pieces that the writer sends out and measures them.
 */
#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// Writes `value` member by member and element by element, down to `depth`, and whole below it.
void writeIn(JsonWriter& writer, const QJsonValue& value, int depth)
{
    if (depth == 0 || !(value.isObject() || value.isArray())) {
        writer.value(value);
    } else if (value.isObject()) {
        writer.beginObject();
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            writer.key(member.key());
            writeIn(writer, member.value(), depth - 1);
        }
        // The same call closes an object here and an array below, so begins and ends must pair up
        // exactly.
        writer.end();
    } else {
        writer.beginArray();
        for (const QJsonValue& element : value.toArray())
            writeIn(writer, element, depth - 1);
        writer.end();
    }
}

} // namespace

TEST(JsonWriter, WritesTheTextOfQtPieceByPiece)
{
    const QJsonObject nested{
        {"a", QJsonArray{1, 2.5, -0.0, 1e300, true, QJsonValue::Null}},
        {"empty object", QJsonObject()},
        {"empty array", QJsonArray()},
        {"text", "line\nbreak \"quoted\" 说明 \u0001"},
        {"deep", QJsonObject{{"x", QJsonArray{QJsonObject{{"y", QJsonArray{}}}, QJsonArray{"z"}}}}}};
    QJsonArray rows;
    // The texts alone come to 2.4 million bytes, enough to fill the writer more than once.
    for (int row = 0; row < 30000; ++row)
        rows.append(QJsonObject{{"id", row}, {"text", QString(80, 'x')}});
    const QJsonObject many{{"rows", rows}};

    const std::pair<QJsonObject, bool> cases[] = {{QJsonObject(), false}, {nested, false}, {many, true}};
    for (const auto& [document, large] : cases) {
        const QByteArray expected = QJsonDocument(document).toJson(QJsonDocument::Indented);
        // Depth 5 is the first to open the innermost array "y" by calls of its own: the document
        // takes 5, "deep" 4, "x" 3, the object in it 2 and "y" 1.
        for (int depth = 0; depth <= 5; ++depth) {
            QByteArray written;
            int pieces = 0;
            int largest = 0;
            JsonWriter writer([&](const QByteArray& piece) {
                written += piece;
                ++pieces;
                largest = std::max(largest, int(piece.size()));
            });
            writeIn(writer, document, depth);
            writer.finish();
            EXPECT_EQ(written, expected) << depth;
            // Rows written one by one leave the writer as it fills, about a megabyte at a time; a smaller document
            // leaves it whole at the end.
            if (!large) {
                EXPECT_EQ(pieces, 1) << depth;
            } else if (depth >= 2) {
                // From depth 2 on the rows are passed singly: 2 for the document, 1 for the array,
                // 0 for a row. A piece may then exceed a megabyte by little more than one row, for
                // which 200 bytes suffice.
                EXPECT_TRUE(pieces > 1 && largest < (1 << 20) + 200) << depth << ' ' << largest;
            }
        }
    }
}
