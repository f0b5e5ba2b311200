#include "KAVClassificationConfig.h"

#include "IVELContextService.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "Vocabulary.h"

KAVClassificationConfigs::KAVClassificationConfigs(QString directory, KAVSettingsByID settings, QStringList ids,
                                                   IKAVClassificationConfigs* parent, IVELContextService* context,
                                                   IKAVRegionConfig* layer)
    : m_context(context), m_layer(layer), m_parent(parent), m_directory(std::move(directory)),
      m_settings(std::move(settings)), m_ids(std::move(ids))
{
    KAVClassificationConfigs::loadConfigs();
}

int KAVClassificationConfigs::getCount() const
{
    return static_cast<int>(m_items.size());
}

IKAVClassificationConfig* KAVClassificationConfigs::getItem(int index) const
{
    return getClassificationConfig(index);
}

IKAVClassificationConfig* KAVClassificationConfigs::getClassificationConfig(int index) const
{
    if (index < 0 || index >= getCount())
        throw VELException(SOutOfBound);
    return m_items[static_cast<size_t>(index)].get();
}

IKAVClassificationConfig* KAVClassificationConfigs::find(const QString& key) const
{
    for (const auto& item : m_items) {
        if (item->getID() == key || VELStrUtils::inculdeByStrArray(key, item->getName()))
            return item.get();
    }
    return getDefaultClassificationConfig();
}

void KAVClassificationConfigs::loadConfigs()
{
    m_items.clear();
    for (const QString& id : std::as_const(m_ids)) {
        if (auto item = createClassificationConfig(id))
            m_items.push_back(std::move(item));
    }
}

IKAVClassificationConfig* KAVClassificationConfigs::getDefaultClassificationConfig() const
{
    return m_parent ? m_parent->find(CDefaultConfigName) : nullptr;
}

std::unique_ptr<IKAVClassificationConfig> KAVClassificationConfigs::createClassificationConfig(const QString& id)
{
    auto item = std::make_unique<KAVClassificationConfig>(m_directory, m_settings.value(id), m_layer,
                                                          getDefaultClassificationConfig());
    item->setID(id);
    item->setName(m_context->findClassificationName(id).value_or(id));
    return item;
}

KAVClassificationConfig::KAVClassificationConfig(QString directory, KAVSettings settings, IKAVRegionConfig* layer,
                                                 IKAVClassificationConfig* parentDefault)
    : m_directory(std::move(directory)), m_layer(layer), m_parentDefault(parentDefault), m_settings(std::move(settings))
{}

QString KAVClassificationConfig::getName() const
{
    return m_name;
}

QString KAVClassificationConfig::getID() const
{
    return m_id;
}

IKAVRegionConfig* KAVClassificationConfig::getRegionConfig() const
{
    return m_layer;
}

QString KAVClassificationConfig::getAsString(const QString& name) const
{
    return m_settings.value(name);
}

int KAVClassificationConfig::getAsInteger(const QString& name) const
{
    return strToIntDef(getAsString(name), -1);
}

bool KAVClassificationConfig::getAsBoolean(const QString& name) const
{
    return getAsBooleanWithDefault(name, false);
}

bool KAVClassificationConfig::getAsBooleanWithDefault(const QString& name, bool defaultValue) const
{
    return strToBoolDef(getAsString(name), defaultValue);
}

double KAVClassificationConfig::getAsFloat(const QString& name) const
{
    return strToFloatDef(getAsString(name), 0.0);
}

QString KAVClassificationConfig::getSpecialFile(const QString& key, bool isFile) const
{
    QString text = isFile ? m_directory + getAsString(key) : getAsString(key);
    text.replace(u'\\', u'/');
    if (m_parentDefault && (text.isEmpty() || (isFile && !fileExists(text))))
        return m_parentDefault->getSpecialFile(key, isFile);
    return text;
}

QString KAVClassificationConfig::getSpecialDirectory(const QString& key) const
{
    const QString value = getAsString(key);
    if (value.isEmpty() || !(directoryExists(m_directory + value) || fileExists(m_directory + value)))
        return {};
    return includeTrailingPathDelimiter(m_directory + value);
}

QString KAVClassificationConfig::getJobTemplateFile(VELEstiType estiType) const
{
    QString key;
    if (estiType == VELEstiType::BillList)
        key = identBQEsti;
    else if (estiType == VELEstiType::Norm || estiType == VELEstiType::NormWithQuantities)
        key = identNormEsti;
    return getSpecialFile(key, true);
}

void KAVClassificationConfig::setID(const QString& id)
{
    m_id = id;
}

void KAVClassificationConfig::setName(const QString& name)
{
    m_name = name;
}
