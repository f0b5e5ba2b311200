#include "KAVUtils.h"

TaxMethod KAVUtils::getSSTaxMethod(const ORBModel& model)
{
    return static_cast<TaxMethod>(optionValue(model, pfn_SS_TaxMethod).toInt());
}

TaxMethod KAVUtils::getSDTaxMethod(const ORBModel& model)
{
    return static_cast<TaxMethod>(optionValue(model, pfnTaxMethod).toInt());
}

bool KAVUtils::isSSAVTTaxMethod(const ORBModel& model)
{
    return getSSTaxMethod(model) == TaxMethod::GeneralVAT;
}
