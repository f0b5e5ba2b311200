#pragma once

// The product configuration, from an audit kind down to the settings of one classification:
//
//     IKAVNewWizardConfigs → IKAVNewWizardConfig → IKAVRegionConfigs → IKAVRegionConfig
//                          → IKAVClassificationConfigs → IKAVClassificationConfig
//
// Each object owns those it hands out, and keeps them as long as it lives. Any thread may look up.

#include "KAVTypes.h"
#include "MIRContainers.h"
#include "StoredNumbers.h"

class IKAVRegionConfig;

/// Values by setting name.
using KAVSettings = MIRHash<QString, QString>;
/// Settings by classification id.
using KAVSettingsByID = MIRHash<QString, KAVSettings>;

/// The settings of one classification of projects or units.
class IKAVClassificationConfig
{
public:
    virtual ~IKAVClassificationConfig() = default;

    /// The display name.
    virtual QString getName() const = 0;
    virtual QString getID() const = 0;
    virtual IKAVRegionConfig* getRegionConfig() const = 0;

    /// These never ask the parent default. An absent or unreadable setting gives the empty text, -1, false (or the
    /// given default) and 0.
    virtual QString getAsString(const QString& name) const = 0;
    virtual int getAsInteger(const QString& name) const = 0;
    virtual bool getAsBoolean(const QString& name) const = 0;
    virtual bool getAsBooleanWithDefault(const QString& name, bool defaultValue) const = 0;
    virtual double getAsFloat(const QString& name) const = 0;

    /// A setting with "/" for each back-slash and, with `isFile`, the layer's directory in front. When that is empty
    /// or no existing file, the parent default answers. The core layer has none, so its path may name no file.
    virtual QString getSpecialFile(const QString& key, bool isFile) const = 0;
    /// The existing folder that a setting names in this layer, ending in "/"; else empty.
    virtual QString getSpecialDirectory(const QString& key) const = 0;
    virtual QString getJobTemplateFile(VELEstiType estiType) const = 0;
};

/// One layer's classifications for a kind of project or for a bill database.
class IKAVClassificationConfigs
{
public:
    virtual ~IKAVClassificationConfigs() = default;

    virtual int getCount() const = 0;
    /// Throws VELException out of range.
    virtual IKAVClassificationConfig* getItem(int index) const = 0;
    /// The first item whose id is `key` or whose name lists it; else the core layer's default, which the core layer
    /// itself answers with null.
    virtual IKAVClassificationConfig* find(const QString& key) const = 0;
};

/// A layer: the core layer reads the standard copy of the configuration file, a region layer the region's copy.
class IKAVRegionConfig
{
public:
    virtual ~IKAVRegionConfig() = default;

    virtual QString getRegionName() const = 0;
    /// A layer serves one audit kind: `type` counts only in the first request for a collection.
    virtual IKAVClassificationConfigs* getJobConfigs(KAVProductType type, int billDatabaseID) = 0;
    virtual IKAVClassificationConfigs* getBidConfigs(VELNewWizardEstiType estiType, KAVProductType type) = 0;
};

/// The region layers, and apart from them the core layer.
class IKAVRegionConfigs
{
public:
    virtual ~IKAVRegionConfigs() = default;

    virtual int getRegionCount() const = 0;
    /// Throws VELException out of range.
    virtual IKAVRegionConfig* getItem(int index) const = 0;
    /// The region layer of exactly that name, else the core layer.
    virtual IKAVRegionConfig* find(const QString& regionName) const = 0;
    /// Makes the layers. Called once, before any lookup.
    virtual void loadConfigs() = 0;
};

/// The configuration of one audit kind.
class IKAVNewWizardConfig
{
public:
    virtual ~IKAVNewWizardConfig() = default;

    /// Always empty: every setting belongs to a classification.
    virtual KAVSettings getConfigFiles(const QString& name) const = 0;
    virtual IKAVRegionConfigs* getRegionConfigs() = 0;
    /// Read from the standard copy or from the region's. Each row's id is appended to `ids`; an id on two rows is
    /// listed twice and has the settings of the later.
    virtual KAVSettingsByID getJobConfigFiles(QStringList& ids, int billDatabaseID, bool useStandard) const = 0;
    virtual KAVSettingsByID getBidConfigFiles(VELNewWizardEstiType estiType, QStringList& ids,
                                              bool useStandard) const = 0;
};

class IKAVNewWizardConfigs
{
public:
    virtual ~IKAVNewWizardConfigs() = default;

    /// Null for a number that is no audit kind.
    virtual IKAVNewWizardConfig* loadConfig(KAVProductType type) = 0;
};
