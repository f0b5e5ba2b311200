/*
 * Checks the JSON form of a model in both directions: modelToJson shows databases, tables and
 * rows, and pourJsonText writes such text into an existing model. Ordinary tables are replaced by
 * the rows listed, property tables are updated in place. Bad text is refused with the path to the
 * fault and without any change, which the tests prove by comparing the model's compact text.
 */
#include "ORBJson.h"
#include "StoredModels.h"
#include "TestSupport.h"

#include <QJsonDocument>

namespace {

using namespace stored;

QByteArray textOf(const ORBModel& model)
{
    return QJsonDocument(modelToJson(model)).toJson(QJsonDocument::Compact);
}

QByteArray bills(const QByteArray& rows)
{
    // The argument is a comma-separated list of rows without the brackets around it.
    return R"({"Main": {"FBFX:Bill": [)" + rows + "]}}";
}

} // namespace

TEST(ModelJson, ShowsEveryKindOfFieldAndPoursItBack)
{
    const QByteArray json = R"({
        "Main": {"FBFX:Bill": [
            {"ID": 7, "PID": 0, "Code": "挖土方", "Locked": true, "Rate": 1.5, "Amount": 7.5,
             "Quantity": {"expr": "2+3", "value": 5},
             "Steps": [{"ID": 1, "Name": "a", "Notes": [{"ID": 1, "Text": "deep"}]}]},
            {"ID": 0, "InfoID": 1, "Amount": 0, "Steps": [{"ID": 2, "Name": "b"}, {"ID": 3, "Name": "a"}]}]},
        "Other": {"Info": [{"ID": 1, "Name": "挖土方"}]}})";
    const ORBModel model = richModel();
    // The expected text is parsed and written again, so that spacing and key order cannot make a
    // difference.
    EXPECT_EQ(textOf(model), QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact));

    model[0][0][1].setAsBoolean("Locked", false);
    model[0][0][1].setAsFloat("Rate", 0.1 + 0.2);
    // The cell divides by zero, yet its formula has to come back like any other.
    model[0][0][1].setExpression("Quantity", "1/0");
    model[1][0][0].setAsString("Name", "changed");
    const ORBModel target = richModel();
    pourJsonText(target, textOf(model));
    EXPECT_EQ(textOf(target), textOf(model));
    // The text has to carry enough digits to give back the exact double, not a rounded 0.3.
    EXPECT_EQ(target[0][0][1].asFloat("Rate"), 0.1 + 0.2);

    // The unfinished formula is accepted when set as text and comes up as an error once the export
    // needs its value.
    model[0][0][0].setAsString("Quantity", "2 +");
    EXPECT_THROW_WITH(modelToJson(model), ORBException, "row 7, field Quantity");
}

TEST(ModelJson, ReplacesListedRowsAndUpdatesProperties)
{
    const ORBModel model = richModel();
    pourJsonText(model, bills(R"({"Quantity": 2.5, "Amount": "ignored"},
                                 {"id": 41, "Quantity": "2*3", "Rate": null},
                                 {"Quantity": {"expr": "4", "value": 99}})"));
    const ORBTable table = model[0][0];
    ASSERT_EQ(table.recordCount(), 3);
    // The second row claims 41, the next free id, so the rows without an id get 42 and 43 around
    // it.
    EXPECT_EQ((std::array{table[0].id(), table[1].id(), table[2].id()}), (std::array{42, 41, 43}));
    // The given Amount is ignored because the field is calculated: 2.5 times the default Rate 1.5.
    EXPECT_EQ(table[0].asFloat("Amount"), 3.75);
    EXPECT_EQ(table[1].expression("Quantity"), "2*3");
    EXPECT_TRUE(table[1].isNull("Rate"));
    // The expression counts and the value 99 beside it does not.
    EXPECT_EQ(table[2].asFloat("Quantity"), 4);

    const ORBRecord info = model[1][0][0];
    pourJsonText(model, R"({"Other": {"Info": [{"ID": 5}]}})");
    // The same row is kept with a new id, and a field that the text leaves out keeps its value.
    EXPECT_EQ(info.asString("Name"), "挖土方");
    pourJsonText(model, R"({"Other": {"Info": {"Name": "new"}}})");
    EXPECT_EQ(model[1][0].findByID(5), info);
    EXPECT_EQ(info.asString("Name"), "new");
    // A table that the text does not mention is left alone.
    EXPECT_EQ(table.recordCount(), 3);
}

TEST(ModelJson, BadInputNamesItsPlaceAndChangesNothing)
{
    // Some cases put valid data before the fault, such as an empty bill list ahead of the unknown
    // database Nope. Clearing the bills before the rest is checked would therefore show up as a
    // change.
    const std::pair<QByteArray, QString> cases[] = {
        {"{\"Main\": ", "malformed JSON"},
        {"[]", "is an object"},
        {R"({"Main": {"FBFX:Bill": []}, "Nope": {}})", "database Nope: there is no such database"},
        {R"({"Main": {"Bill": []}})", "database Main, table Bill: there is no such table"},
        {R"({"Main": {"FBFX:Bill": {}}})", "table FBFX:Bill: an array of rows is expected"},
        {R"({"Other": {"Info": [{}, {}]}})", "table Info: a property table has one row"},
        {R"({"Other": {"Info": [{"Name": "x", "Z": 1}]}})", "table Info, row 1, field Z: there is no such field"},
        {bills("{}, 3"), "table FBFX:Bill, row 2: an object is expected"},
        {bills(R"({"Rate": "1.5"})"), "row 1, field Rate: a number is expected"},
        {bills(R"({"Code": 10})"), "field Code: a text is expected"},
        {bills(R"({"Locked": 1})"), "field Locked: true or false is expected"},
        {bills(R"({"PID": 1.5})"), "field PID: an integer is expected"},
        {bills(R"({"ID": 3000000000})"), "field ID: an integer is expected"},
        {bills(R"({"Rate": 1, "rate": 2})"), "it is given twice"},
        {bills(R"({"Quantity": "2 +"})"), "row 1, field Quantity:"},
        {bills(R"({"Quantity": {"value": 2}})"), "field Quantity: an expression is expected"},
        {bills(R"({"Steps": [{}, {"Name": 1}]})"), "row 1, field Steps, row 2, field Name: a text is expected"},
        {bills(R"({"ID": 1}, {"ID": 1})"), "table FBFX:Bill, row 2, field ID: duplicate id 1"},
        {bills(R"({"ID": 1, "PID": 2}, {"ID": 2, "PID": 1})"), "cycle of parents"},
    };
    const ORBModel model = richModel();
    const QByteArray before = textOf(model);
    for (const auto& bad : cases) {
        EXPECT_THROW_WITH(pourJsonText(model, bad.first), ORBException, bad.second);
        // The same model serves the whole list, so each refusal must leave it exactly as it was at
        // the start.
        EXPECT_EQ(textOf(model), before) << bad.second;
    }
}
