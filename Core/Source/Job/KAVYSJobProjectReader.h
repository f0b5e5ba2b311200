#pragma once

#include "Bid/KAVProjectReader.h"
#include "VELProjectReader.h"

/// Reads single units, and decides by the file's extension what that means: a priced unit becomes a new audit, an
/// audit is opened, and anything else is left to the host.
class KAVYSJobProjectReader : public KAVProjectReader<VELBaseJobProjectReader, IKAVYSJobProjectReader>
{
public:
    using KAVProjectReader::KAVProjectReader;

    /// Without `showProgress` the main progress is not begun, but its steps and its end still reach the form. A unit
    /// is never opened read-only.
    void read(const QString& file, QString& password, bool queryPassword, bool backUp, bool update, bool recover,
              ORBModel funcData, IVELJobDataProvider** provider, bool showProgress, bool readOnly) override;

    /// In an older audit, summary bases that use a macro which no longer exists become their stored values.
    void dealOldModel(const ORBModel& model) override;
    IVELJobDataProvider* createJobDataProvider(const QString& workPath, bool readOnly, const QString& password,
                                               int nodeID) override;
    /// The host's manager, with the reader's own list of plug-ins in place of the given one.
    VELUpdateServiceMgr* creatUpdateServiceMgr(IVELContextService* context, const PluginFacadeList* pluginFacades,
                                               IVELDataProvider* provider) override;
    bool logFileExist(const QString& filesPath, QString& logFile) override;

private:
    void generateAudit(const QString& file, IVELJobDataProvider& provider);
    void saveUnitFiles(IVELJobDataProvider& provider) const;
    void finishOpening(const QString& file, bool update);
    void finishOpeningOlder(const QString& file);
    /// Has the host upgrade the submitted-side copy.
    void updateEditorFile();
    void updateProject();

    static constexpr KAVProductType productType = KAVProductType::Budget;

    PluginFacadeList m_hostPlugins;
    bool m_isReadingOlderAudit = false;
};
