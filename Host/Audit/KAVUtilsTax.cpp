/*
 * Reads two tax methods from separate options of one model; the VAT test looks at pfn_SS_TaxMethod
 * alone.
 */
#include "KAVUtils.h"

TaxMethod KAVUtils::getSSTaxMethod(const ORBModel& model)
{
    return optionEnum<TaxMethod>(model, pfn_SS_TaxMethod);
}

TaxMethod KAVUtils::getSDTaxMethod(const ORBModel& model)
{
    return optionEnum<TaxMethod>(model, pfnTaxMethod);
}

bool KAVUtils::isSSAVTTaxMethod(const ORBModel& model)
{
    return getSSTaxMethod(model) == TaxMethod::GeneralVAT;
}
