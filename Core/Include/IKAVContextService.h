#pragma once

#include "IKAVConfigs.h"
#include "IKAVProgressForm.h"
#include "IVELContextService.h"

/// What the audit product adds to the host's context service. Whatever it hands out is borrowed.
class IKAVContextService : public virtual IVELContextService
{
public:
    /// Any thread may ask.
    virtual IKAVNewWizardConfigs* getNewWizardConfigs() = 0;
    /// Null when no progress is shown.
    virtual IKAVProgressForm* getProgressForm() = 0;
};

/// The main progress form; null when the context is null, is not the audit product's, or shows no progress.
inline IKAVProgressForm* findProgressForm(IVELContextService* context)
{
    auto* auditContext = dynamic_cast<IKAVContextService*>(context);
    return auditContext ? auditContext->getProgressForm() : nullptr;
}

/// The configuration of an audit kind; null when the context has none for it.
inline IKAVNewWizardConfig* findWizardConfig(IVELContextService* context, KAVProductType type)
{
    auto* auditContext = dynamic_cast<IKAVContextService*>(context);
    IKAVNewWizardConfigs* configs = auditContext ? auditContext->getNewWizardConfigs() : nullptr;
    return configs ? configs->loadConfig(type) : nullptr;
}
