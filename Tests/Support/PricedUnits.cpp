/*
 * Builds a priced unit of predictable size and content from arithmetic on loop counters alone,
 * with no random source, so equal counts give equal units.
 */
#include "PricedUnits.h"

#include "DataFolder.h"
#include "UnitComposer.h"

ORBModel makeRegularUnit(int bills)
{
    constexpr int resourceCount = 200;
    const UnitComposer unit(loadPricedTemplate(Template::BillUnit));
    std::vector<ORBRecord> resources;
    for (int number = 0; number < resourceCount; ++number) {
        resources.push_back(unit.addResource(QStringLiteral("R%1").arg(number), QStringLiteral("材料%1").arg(number),
                                             static_cast<CostType>(1 + number % 3), 1.37 * (number + 1)));
    }
    ORBRecord title;
    for (int number = 0; number < bills; ++number) {
        // True at 0, so a title exists before the first bill needs one.
        if (number % 50 == 0)
            title = unit.addTitle(QStringLiteral("分部%1").arg(number / 50));
        const ORBRecord bill = unit.addBill(title, QString::number(10000000 + number),
                                            QStringLiteral("清单%1").arg(number), QString::number(1.5 + number % 97));
        for (int place = 0; place < 4; ++place) {
            const ORBRecord norm =
                unit.addNorm(bill, QStringLiteral("%1-%2").arg(number % 30).arg(place), "子目", "QDL / 10");
            for (int line = 0; line < 10; ++line)
                unit.addLine(norm, resources[(number * 7 + place * 31 + line * 13) % resourceCount], 0.25 * (line + 1));
        }
    }
    return unit.model();
}
