#include "AuditContext.h"

AuditContext::AuditContext(const QString& dataPath, const QString& region, IKAVProgressForm* form)
    : VELContextService(dataPath, region), m_configs(this), m_form(form)
{}

IKAVNewWizardConfigs* AuditContext::getNewWizardConfigs()
{
    return &m_configs;
}

IKAVProgressForm* AuditContext::getProgressForm()
{
    return m_form;
}
