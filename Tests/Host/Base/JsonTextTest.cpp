#include "JsonText.h"
#include "TestSupport.h"

TEST(JsonText, FindsTheFirstNameThatAnObjectRepeatsAndTheWayToIt)
{
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"b": "\"a\"", "a": 4}]})", ""},
        {R"({"a": 1, "a": 1})", R"(a at $)"},
        {R"([{"unit": 5}, {"unit": 5, "command": "set", "unit": 6}])", R"(unit at $[1])"},
        {R"({"e": [[], [{"x": {"k": 1, "\u006b": 2}}]]})", R"(k at $["e"][1][0]["x"])"},
        {R"({"q\"": 1, "q\u0022": 2})", R"(q" at $)"},
        // Names differ by case: the reader of models refuses those itself where it must.
        {R"({"ID": 1, "id": 2})", ""},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json.toStdString());
        const std::optional<RepeatedJsonKey> repeated = findRepeatedKey(json);
        EXPECT_EQ(repeated ? repeated->key + " at " + repeated->objectPath() : QString(), expected);
    }

    // An object of many members is searched by its names' hashes.
    QByteArray many = "{";
    for (int member = 0; member < 100; ++member)
        many += "\"m" + QByteArray::number(member) + "\": 0, ";
    EXPECT_FALSE(findRepeatedKey(many + "\"last\": 0}"));
    EXPECT_EQ(findRepeatedKey(many + "\"m42\": 0}")->key, "m42");
}
