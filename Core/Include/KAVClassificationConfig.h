/*
 * Keeps one layer's classification settings in memory and answers lookups from them. The
 * collection turns settings and ids into items; each item reads its own settings and borrows a
 * parent default. A search or a file path that this layer cannot answer passes to the core layer,
 * where both parent pointers are null and the chain ends.
 */
#pragma once

#include "IKAVConfigs.h"
#include "KAVExport.h"

#include <memory>
#include <vector>

class IVELContextService;

/// One item for each id, made on construction and shared among copies. Parent, context and layer are borrowed.
class KAV_EXPORT KAVClassificationConfigs : public IKAVClassificationConfigs
{
public:
    /// `parent` is the core layer's collection for the same key; null in the core layer.
    KAVClassificationConfigs(QString directory, KAVSettingsByID settings, QStringList ids,
                             IKAVClassificationConfigs* parent, IVELContextService* context, IKAVRegionConfig* layer);

    int getCount() const override;
    IKAVClassificationConfig* getItem(int index) const override;
    IKAVClassificationConfig* find(const QString& key) const override;
    IKAVClassificationConfig* getClassificationConfig(int index) const;

protected:
    // While the constructor runs, a virtual call reaches this class's version, not a subclass's
    // override.
    virtual void loadConfigs();
    virtual IKAVClassificationConfig* getDefaultClassificationConfig() const;
    virtual std::unique_ptr<IKAVClassificationConfig> createClassificationConfig(const QString& id);

private:
    IVELContextService* m_context;
    IKAVRegionConfig* m_layer;
    IKAVClassificationConfigs* m_parent;
    QString m_directory;
    // Copying the collection copies these pointers, not the items, so a change to an item shows in
    // every copy.
    std::vector<std::shared_ptr<IKAVClassificationConfig>> m_items;
    KAVSettingsByID m_settings;
    // May be longer than the items: ids A, B, A give three entries here but two items.
    QStringList m_ids;
};

class KAV_EXPORT KAVClassificationConfig : public IKAVClassificationConfig
{
public:
    /// Layer and parent default are borrowed; the latter may be null.
    KAVClassificationConfig(QString directory, KAVSettings settings, IKAVRegionConfig* layer,
                            IKAVClassificationConfig* parentDefault);

    QString getName() const override;
    QString getID() const override;
    IKAVRegionConfig* getRegionConfig() const override;
    QString getAsString(const QString& name) const override;
    int getAsInteger(const QString& name) const override;
    bool getAsBoolean(const QString& name) const override;
    bool getAsBooleanWithDefault(const QString& name, bool defaultValue) const override;
    double getAsFloat(const QString& name) const override;
    QString getSpecialFile(const QString& key, bool isFile) const override;
    QString getSpecialDirectory(const QString& key) const override;
    QString getJobTemplateFile(VELEstiType estiType) const override;

    // Lookups may come from any thread and no lock is held here, so set id and name before the
    // item is shared.
    void setID(const QString& id);
    void setName(const QString& name);

private:
    QString m_id;
    QString m_name;
    QString m_directory;
    IKAVRegionConfig* m_layer;
    IKAVClassificationConfig* m_parentDefault;
    KAVSettings m_settings;
};
