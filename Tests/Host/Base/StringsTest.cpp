/*
 * Checks the conversions between numbers and text, decimal rounding and some small text helpers,
 * mostly by tables of inputs and expected results. Two tests add pseudo-random values: one reads
 * written numbers back, the other compares rounding with integer arithmetic. Their generators have
 * fixed seeds, so a failure can be repeated.
 */
#include "Exceptions.h"
#include "MIRContainers.h"
#include "MIRStrings.h"
#include "TestSupport.h"

#include <bit>
#include <cmath>
#include <random>

TEST(Numbers, AreWrittenShortAndWithoutExponent)
{
    // Negative zero loses its sign, and a number as large as 1e300 keeps its exponent after all.
    // The sum 0.1 + 0.2 is not the double nearest to 0.3 and needs 17 digits to be told from it.
    const std::pair<double, QString> cases[] = {{-0.0, "0"},
                                                {0.1, "0.1"},
                                                {-12.5, "-12.5"},
                                                {1e15, "1000000000000000"},
                                                {1e-7, "0.0000001"},
                                                {1e300, "1e+300"},
                                                {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(floatToStr(value), text);
}

TEST(Numbers, ReadBackExactly)
{
    std::mt19937_64 random(1);
    for (int i = 0; i < 50000; ++i) {
        // Random bits reach all magnitudes, the tiniest included, where evenly spread values would
        // not; the patterns of infinities and NaN are skipped.
        const auto value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            ASSERT_EQ(parseNumber(floatToStr(value)), value);
        }
    }
}

TEST(Numbers, OnlyAWholeFiniteNumberIsRead)
{
    const std::pair<QString, double> numbers[] = {{" 12.5\t", 12.5}, {"+3", 3}, {"-.5", -0.5}, {"1E3", 1000}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(parseNumber(text), value) << text;
    // "1e999" is well formed but overflows a double, so it is refused rather than read as
    // infinity.
    for (const QString text : {"", " ", "+", "+-1", "1,000", "1 2", "12元", "0x10", "inf", "nan", "1e999", "1e", "ı"})
        EXPECT_FALSE(isNumeric(text)) << text;

    EXPECT_EQ(strToInt(" -7 "), -7);
    // One more than the largest 32-bit integer gives the fallback, not a wrapped value.
    EXPECT_EQ(strToIntDef("2147483648", -1), -1);
    EXPECT_THROW_WITH(strToInt("1.5"), MIRException, "\"1.5\"");
    EXPECT_THROW_WITH(strToFloat("十二"), MIRException, "十二");
}

TEST(Numbers, RoundHalfAwayFromZeroOnTheDecimalValue)
{
    // The double for 1.005 lies just below it, yet must round as the decimal tie it is written as.
    // The difference 100.005 - 100 carries the error of its subtraction and still counts as a tie,
    // while 1.0049999999 does not. With 400 digits either way, the power of ten is beyond a
    // double.
    const std::tuple<double, int, double> cases[] = {
        {1.005, 2, 1.01},         {2.675, 2, 2.68}, {-1.005, 2, -1.01}, {1.0049999999, 2, 1},
        {100.005 - 100, 2, 0.01}, {2.5, 0, 3},      {1250, -2, 1300},   {1e300, 2, 1e300},
        {1e13, 2, 1e13},          {0.1, 400, 0.1},  {5, -400, 0},       {9999999999.9949, 2, 9999999999.99}};
    for (const auto& [value, digits, rounded] : cases)
        EXPECT_EQ(roundHalfAway(value, digits), rounded) << floatToStr(value);
    EXPECT_FALSE(std::signbit(roundHalfAway(-0.001, 2)));
}

TEST(Numbers, RoundedProductsAgreeWithIntegerArithmetic)
{
    std::mt19937_64 random(2);
    for (int i = 0; i < 500000; ++i) {
        // Multiples of five thousandths make ties frequent. The exact result needs no fractions:
        // 1005 thousandths times 100 cents is 100500, plus 500 is 101000, divided by 1000 is 101
        // cents.
        const auto thousandths = static_cast<qint64>(random() % 2000000 * 5);
        const auto cents = static_cast<qint64>(random() % 10000000);
        const qint64 exactCents = (thousandths * cents + 500) / 1000;
        ASSERT_EQ(roundHalfAway((thousandths / 1000.0) * (cents / 100.0), 2), exactCents / 100.0)
            << thousandths << " x " << cents;
    }
}

TEST(Texts, BooleansFallBackOnlyWhenUnreadable)
{
    for (const bool fallback : {false, true}) {
        for (const bool value : {false, true}) {
            EXPECT_EQ(strToBoolDef(boolToStr(value, true).toUpper(), fallback), value);
            EXPECT_EQ(strToBoolDef(boolToStr(value, false), fallback), value);
        }
        EXPECT_EQ(strToBoolDef("maybe", fallback), fallback);
    }
}

TEST(Texts, QuotingReplacingAndListing)
{
    EXPECT_EQ(quotedStr("x' or '1"), "'x'' or ''1'");
    EXPECT_EQ(stringReplace("_SS_a_SS_b_ss_", "_SS_", ""), "ab_ss_");
    EXPECT_EQ(stringReplace("ab", "", "-"), "ab");
    EXPECT_TRUE(VELStrUtils::inculdeByStrArray("安装", "土建， 安装;市政"));
    // An item must match whole; here the text is merely the start of one.
    EXPECT_FALSE(VELStrUtils::inculdeByStrArray("安", "土建,安装"));
    EXPECT_FALSE(VELStrUtils::inculdeByStrArray("", ""));
}

TEST(Texts, NameValueListSplitsAtItsDelimiterOnly)
{
    const YStringObjectList list("a=1;名 称=x, \"y\"=z;;bare;a=2;", ";");
    // Four is the number of non-empty pieces, with both entries for "a" counted; the lookup below
    // returns the later one.
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.value("名 称"), "x, \"y\"=z");
    EXPECT_EQ(list.value("a"), "2");
    EXPECT_EQ(list.value("bare"), "");
}

TEST(Texts, DataSizesReadAsTheBoundsWereSet)
{
    EXPECT_EQ(dataSizeText(1), "1 byte");
    EXPECT_EQ(dataSizeText(6), "6 bytes");
    EXPECT_EQ(dataSizeText(quint64(512) << 20), "512 MiB");
}
