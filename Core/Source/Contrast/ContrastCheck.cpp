#include "ContrastCheck.h"

#include "KAVUtils.h"
#include "MIRStrings.h"
#include "YARMessageBox.h"

namespace {

const QString completeRateTip = QStringLiteral("计费方式不同，无法进行对比！");
const QString jobTemplateTip = QStringLiteral("普通清单与国际清单暂不支持对比审核，请重新导入！");
const QString chargingWayTip = QStringLiteral("送审和审定不是同类文件，请重新输入!");
const QString taxMethodQuestion = QStringLiteral("您导入的送审工程与审定工程计税方式不同，是否继续进行对比审核");
const QString taxAdjustTip = QStringLiteral("送审和审定不是相同税改文件，请重新输入!");

enum class As { Integer, Text };

/// An option that either model lacks agrees.
bool agreeOn(const QString& option, As as, const ORBModel& submitted, const ORBModel& audited)
{
    const ORBField one = findOption(submitted, option);
    const ORBField other = findOption(audited, option);
    if (!one || !other)
        return true;
    return as == As::Text ? sameText(one.asString(), other.asString()) : one.asInteger() == other.asInteger();
}

bool refuse(const QString& tip)
{
    YARMessageBox::tip(nullptr, tip);
    return false;
}

bool checkIsCompleteRate(const ORBModel& submitted, const ORBModel& audited, const QString& region)
{
    return !sameText(region, "ShanXi") || agreeOn(pfnIsCompleteRate, As::Integer, submitted, audited);
}

bool checkJobTplName(const ORBModel& submitted, const ORBModel& audited, const QString& region)
{
    return !sameText(region, "YunNan") || agreeOn(pfnJobTplName, As::Text, submitted, audited) ||
           refuse(jobTemplateTip);
}

bool checkChargingWay(const ORBModel& submitted, const ORBModel& audited, const QString& region)
{
    return !sameText(region, "ShangHai") || agreeOn(pfnChargingWay, As::Integer, submitted, audited) ||
           refuse(chargingWayTip);
}

bool checkTaxMethod(const ORBModel& submitted, const ORBModel& audited)
{
    return KAVUtils::getSDTaxMethod(submitted) == KAVUtils::getSDTaxMethod(audited);
}

/// Tax reforms can be compared only within one tax method.
bool checkTaxAdjust(const ORBModel& submitted, const ORBModel& audited)
{
    return !checkTaxMethod(submitted, audited) || agreeOn(pfnTaxAdjustID, As::Integer, submitted, audited) ||
           refuse(taxAdjustTip);
}

} // namespace

bool checkContrastFiles(const ORBModel& submitted, const ORBModel& audited, const QString& region)
{
    if (!checkIsCompleteRate(submitted, audited, region))
        return refuse(completeRateTip);
    if (!checkJobTplName(submitted, audited, region) || !checkChargingWay(submitted, audited, region))
        return false;
    if (!checkTaxMethod(submitted, audited) &&
        YARMessageBox::confirm(nullptr, taxMethodQuestion, YARMessageBox::BtnGroupType::YesNo) != QMessageBox::Yes)
        return false;
    return checkTaxAdjust(submitted, audited);
}
