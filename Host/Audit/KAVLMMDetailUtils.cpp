#include "KAVLMMDetailUtils.h"

#include "VELTempModel.h"

void KAVLMMDetailUtils::initLMMDetailTmpModel(ORBModel& model, IVELJobService* service)
{
    model = VELTempModel::create(service->getProjModel(), {ptnFBFXLMMDetail, ptnCSXMLMMDetail, ptnResource});
}
