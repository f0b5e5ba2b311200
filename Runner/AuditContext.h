#pragma once

#include "IKAVContextService.h"
#include "KAVNewWizardConfig.h"
#include "VELContextService.h"

/// The context service that the runner gives the library. It serves one region: another needs another context.
class AuditContext final : public VELContextService, public IKAVContextService
{
public:
    /// Loads the product configuration, so the engine must have been given its data folder. The form is borrowed.
    explicit AuditContext(const QString& dataPath, const QString& region = {}, IKAVProgressForm* form = nullptr);
    ~AuditContext() override = default;
    Q_DISABLE_COPY_MOVE(AuditContext)

    IKAVNewWizardConfigs* getNewWizardConfigs() override;
    IKAVProgressForm* getProgressForm() override;

private:
    KAVNewWizardConfigs m_configs;
    IKAVProgressForm* m_form;
};
