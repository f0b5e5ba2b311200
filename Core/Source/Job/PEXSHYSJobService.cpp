#include "PEXSHYSJobService.h"

#include "KAVBasisfileUtils.h"
#include "KAVCacheEvents.h"
#include "KAVLMMDetailUtils.h"

IVELJobServiceContainer* PEXSHYSJobService::getJobServiceContainer()
{
    if (!m_container)
        m_container = std::make_unique<KAVYSJobServiceContainer>(this);
    return m_container.get();
}

void PEXSHYSJobService::doAfterOpenModel()
{
    PEXJobService::doAfterOpenModel();
    KAVLMMDetailUtils::initLMMDetailTmpModel(m_lmmDetailModel, this);
    if (KAVBasisfileUtils::isActionVisible(getJobDataProvider()->getORBFilesPath()))
        return;
    const bool hasBills = getEstiType() == VELEstiType::BillList;
    KAVBasisfileUtils::clearBasisField(
        findBusinessTable(model(), hasBills ? ptnFBFXBQItemTitle : ptnFBFXNormItemTitle));
    KAVBasisfileUtils::clearBasisField(findBusinessTable(model(), hasBills ? ptnFBFXBQItem : ptnFBFXNormItem));
}

void PEXSHYSJobService::doAfterRestore()
{
    TEF::raise<VELAfterResumeLMMInfoEvent>(plugins(), ORBRecord());
}
