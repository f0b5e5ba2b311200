#include "KAVEntryPoints.h"

#include "PEXSHYSServiceFacade.h"
#include "Vocabulary.h"

namespace {

class VELServiceORBEngineLoader final : public VELBaseServiceORBEngineLoader
{
public:
    void initEngine(const QString& path) override
    {
        VELBaseServiceORBEngineLoader::initEngine(path);
        orb::initEngine(path);
    }
};

} // namespace

void initEngine(const QString& path)
{
    VELServiceORBEngineLoader().initEngine(path);
}

IVELServiceFacade* getSHYSServiceFacade(const QString& productCode, IVELContextService* context,
                                        const PluginFacadeList* pluginFacades)
{
    return productCode == c_PEX5 ? new PEXSHYSServiceFacade(context, pluginFacades) : nullptr;
}
