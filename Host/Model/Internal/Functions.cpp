/*
 * Holds the built-in functions of the expression language in one table, looked up by name without
 * regard to case. An entry gets its arguments as unevaluated nodes and evaluates what it needs in
 * the given context. The helpers above the table write amounts in Chinese financial capitals and
 * pick values out of key lists.
 */
#include "Language.h"

#include "Exceptions.h"
#include "MIRStrings.h"

#include <algorithm>
#include <array>

namespace orb {

namespace {

const QString capitalDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

/// A whole number above zero in financial capitals.
QString capitalNumber(qint64 number)
{
    // Largest first, as the first place that fits splits the number. A 零 marks skipped places:
    // 1050 is 1 × 1000 with rest 50, which is below 1000 / 10, so it becomes 壹仟零伍拾.
    static const std::array<std::pair<qint64, QString>, 5> places{
        {{100'000'000, "亿"}, {10'000, "万"}, {1000, "仟"}, {100, "佰"}, {10, "拾"}}};
    for (const auto& [size, name] : places) {
        if (number < size)
            continue;
        QString text = capitalNumber(number / size) + name;
        const qint64 rest = number % size;
        if (rest > 0 && rest < size / 10)
            text += capitalDigits[0];
        return rest > 0 ? text + capitalNumber(rest) : text;
    }
    return capitalDigits[static_cast<int>(number)];
}

/// An amount as it is written on a cheque.
QString capitalAmount(double amount)
{
    if (std::abs(amount) >= largestFigure)
        throw ORBException(QStringLiteral("%1 is too large to be written in capitals").arg(floatToStr(amount)));
    // Whole cents from here on, so the digits come from exact integer division: 12.5 gives 1250
    // cents, hence 12 yuan, 5 jiao and 0 fen. The limit above keeps the product well inside
    // qint64.
    const qint64 cents = std::llround(roundHalfAway(std::abs(amount), 2) * 100);
    const qint64 yuan = cents / 100;
    const int jiao = static_cast<int>(cents / 10 % 10);
    const int fen = static_cast<int>(cents % 10);

    // An amount that rounds to nothing gets no sign: -0.001 reads 零元整.
    QString text = amount < 0 && cents > 0 ? QStringLiteral("负") : QString();
    if (yuan > 0 || cents == 0)
        text += capitalNumber(yuan) + QStringLiteral("元");
    // Without jiao, a 零 stands between yuan and fen: 3.05 reads 叁元零伍分, but 0.05 just 伍分.
    if (jiao > 0)
        text += capitalDigits[jiao] + QStringLiteral("角");
    else if (yuan > 0 && fen > 0)
        text += capitalDigits[0];
    return text + (fen > 0 ? capitalDigits[fen] + QStringLiteral("分") : QStringLiteral("整"));
}

/// The value of a key in a text such as "1=12.5;2=7".
WYNData listValue(const QString& list, const QString& key)
{
    // The equals sign belongs to the match, so key "1" does not find "12=7". The first match wins,
    // and its value is returned as text.
    for (const QStringRef& entry : list.splitRef(u';')) {
        if (entry.startsWith(key + u'='))
            return WYNData(entry.mid(key.size() + 1).toString());
    }
    return {};
}

const std::array<Function, 6> functions{{
    {"IIF", 3,
     [](const Arguments& arguments, const Context& context) {
         // Only the chosen branch is evaluated, so a failure in the other one does not surface.
         return arguments[arguments[0]->asBoolean(context) ? 1 : 2]->evaluate(context);
     }},
    {"IsNull", 1,
     [](const Arguments& arguments, const Context& context) {
         return WYNData(arguments[0]->evaluate(context).isNull());
     }},
    {"FRound", 2,
     [](const Arguments& arguments, const Context& context) {
         constexpr int mostDigits = 15;
         const WYNData value = arguments[0]->evaluate(context);
         const int digits = std::clamp(arguments[1]->evaluate(context).asInteger(), -mostDigits, mostDigits);
         // Null stays null instead of being rounded as a number.
         return value.isNull() ? value : WYNData(roundHalfAway(value.asFloat(), digits));
     }},
    {"FloatToStr", 1,
     [](const Arguments& arguments, const Context& context) {
         return WYNData(floatToStr(arguments[0]->asFloat(context)));
     }},
    {"RMBNum", 1,
     [](const Arguments& arguments, const Context& context) {
         return WYNData(capitalAmount(arguments[0]->asFloat(context)));
     }},
    {"ListValue", 2,
     [](const Arguments& arguments, const Context& context) {
         return listValue(arguments[0]->evaluate(context).asString(), arguments[1]->evaluate(context).asString());
     }},
}};

} // namespace

const Function* findFunction(const QString& name)
{
    const auto* const found = std::find_if(functions.begin(), functions.end(), [&](const Function& function) {
        return name.compare(QLatin1String(function.name), Qt::CaseInsensitive) == 0;
    });
    return found == functions.end() ? nullptr : &*found;
}

} // namespace orb
