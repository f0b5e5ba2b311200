/*
 * Tests how projects and single units saved by an older version come onto the current templates.
 * makeOldUnit departs from the template in known ways, saveOldProject puts that unit into an
 * archive stamped with oldVersion, and the tests open the archive through a reader and hold the
 * result against a freshly made unit in expectCurrent. RecordingReader keeps the unit's bytes from
 * the moment of the backup, which shows whether the backup came before the upgrade. The last two
 * tests call bringOntoTemplate and the update service directly.
 */
#include "ProjectArchives.h"

#include "DataFolder.h"
#include "FileKinds.h"
#include "MIRFiles.h"
#include "MIRZipFile.h"
#include "ORBFile.h"
#include "ORBScopes.h"
#include "PricedTemplates.h"
#include "PricedUnits.h"
#include "VELContextService.h"
#include "VELORBUtils.h"
#include "VELProjectWriter.h"

namespace {

using VELShareORBUtils::loadORBModel;

const QVersionNumber oldVersion(0, 9);

void reshape(const ORBModel& model, const QString& table, const std::function<void(ORBTableSchema&)>& change)
{
    // The change is made to a local schema first; the model takes it over in one step, under a
    // schema mode that ends with this function.
    ORBTableSchema schema = businessTable(model, table).tableSchema();
    change(schema);
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    model[0].reshapeTable(schema);
}

double totalOf(const ORBModel& unit)
{
    return businessTable(unit, ptnCostIndex).findByID(int(CostPart::Total)).asFloat(pfnValue);
}

/// Lacks a table and a field, and has a field since dropped, a ratio kept as text and a formula since changed.
ORBModel makeOldUnit()
{
    ORBModel unit = makeRegularUnit(2);
    reshape(unit, ptnFBFXBQItem, [](ORBTableSchema& schema) {
        schema.removeField(pfnGUID);
        schema.addField(ORBFieldSchema::data("Dropped", DataType::Text));
    });
    // The template has no such field, so expectCurrent can tell by this value whether an upgrade
    // keeps what it does not know.
    businessTable(unit, ptnFBFXBQItem)[1].setAsString("Dropped", "kept");
    reshape(unit, ptnSummary,
            [](ORBTableSchema& schema) { schema.replaceField(ORBFieldSchema::data(pfnCostRatio, DataType::Text)); });
    reshape(unit, ptnMacro, [](ORBTableSchema& schema) {
        schema.replaceField(ORBFieldSchema::calculated("FBFXHJ", DataType::Float, "0"));
    });
    // The scopes opened within reshape have ended, so removing tables needs one of its own.
    const ModeScope schemaChange(unit, ModelMode::SchemaChange);
    unit[0].removeTable(ptnGrossRateTypeDict);
    unit[0].removeTable(ptnJS_Option);
    return unit;
}

void expectCurrent(const ORBModel& unit)
{
    const ORBModel fresh = makeRegularUnit(2);
    // Two totals of 0 would be equal as well and prove nothing, so the comparison needs a priced
    // unit.
    ASSERT_GT(totalOf(fresh), 0);
    EXPECT_EQ(totalOf(unit), totalOf(fresh));
    EXPECT_TRUE(businessTable(unit, ptnFBFXBQItem).hasField(pfnGUID));
    EXPECT_EQ(businessTable(unit, ptnFBFXBQItem)[1].asString("Dropped"), "kept");
    EXPECT_EQ(businessTable(unit, ptnSummary)[0].findField(pfnCostRatio).dataType(), DataType::Float);
    EXPECT_EQ(businessTable(unit, ptnGrossRateTypeDict).recordCount(), 6);
    EXPECT_TRUE(ORBPropTable(businessTable(unit, ptnJS_Option)));
}

class RecordingReader : public VELBidProjectReader
{
public:
    RecordingReader() : VELBidProjectReader(nullptr, nullptr) {}

    void createBackupProvider(IVELBidDataProvider* source) override
    {
        // Reads the file of node 6 just when the backup is prepared. Had the upgrade already
        // rewritten it, these bytes would differ from those of makeOldUnit.
        unitAtBackup = readFile(source->findJobFileInfo(6)->getFilePath());
    }
    // Keeps the names that contain VEL6, which is why the backup plug-in is expected to receive a
    // single file.
    void filterEditorFiles(QStringList& files) override { files = files.filter("VEL6"); }

    QByteArray unitAtBackup;
};

class HostUpdate : public ArchiveTest
{
protected:
    /// The old unit is node 6, and the project lacks its options for bids.
    QString saveOldProject(const QString& name)
    {
        const NewProject project = makeSmallProject();
        project.addNode(project.root(), NodeType::Unit, "旧", makeOldUnit());
        const ModeScope schemaChange(project.bidModel(), ModelMode::SchemaChange);
        project.bidModel()[0].removeTable(ptnBidOption);
        project.provider().setSavedVersion(oldVersion);
        if (!SUDFileUtils::isSHFile(name)) {
            project.save(m_folder.path(name));
            return m_folder.path(name);
        }
        // An audit says so in its overview, which the host's writer of priced files does not.
        project.save(m_folder.path("priced"));
        // The archive is saved as a priced file first, then its overview is rewritten to name the
        // audit type, and the result is saved under the wanted name. The file in between is
        // deleted, so the folder holds just the archive asked for.
        MIRZipFile archive(m_folder.path("priced"));
        archive.addData(c_sOverViewFileName, archive.readEntry(c_sOverViewFileName)
                                                 .replace(Overview::pricedType.toUtf8(), Overview::auditType.toUtf8()));
        archive.saveToFile(m_folder.path(name));
        deleteFile(m_folder.path("priced"));
        return m_folder.path(name);
    }

    QVersionNumber versionOnSaving(IVELBidDataProvider& provider)
    {
        // Saves the opened project and reads the version back from the new archive, which tells
        // the version that a save would give the user's file. The name is the same on each call,
        // so an earlier result is replaced.
        VELBidProjectWriter(nullptr).write(m_folder.path("saved"), &provider, m_reader.getBidModel(), {});
        return readArchiveInfo(m_folder.path("saved")).version;
    }

    RecordingReader m_reader;
};

TEST_F(HostUpdate, BringsAPricedProjectOntoTheTemplatesAfterTheBackup)
{
    QStringList backedUp;
    m_reader.setBackupPlugin([&](const IVELDataProvider&, const QStringList& files) { backedUp = files; });
    IVELBidDataProvider* opened = nullptr;
    QString password;
    bool updated = false;
    // The first two flags ask for a backup and an update; the other three turn off the password
    // query, recovery and the progress display.
    m_reader.read(saveOldProject("old.vel5"), &opened, password, updated, true, true, false, false, false);
    // The read hands the provider over as a plain pointer, so it gets an owner before an
    // expectation can fail.
    const std::unique_ptr<IVELBidDataProvider> provider(opened);

    EXPECT_TRUE(updated && provider->getDataChanged());
    EXPECT_EQ(backedUp, QStringList{"ORBFiles/VEL6.ORB"});
    // Compared inside EXPECT_TRUE, a mismatch does not print two whole models.
    EXPECT_TRUE(m_reader.unitAtBackup == encodeModel(makeOldUnit()));
    EXPECT_FALSE(findBusinessTable(m_reader.getOldModel(), ptnBidOption));
    EXPECT_TRUE(findBusinessTable(m_reader.getBidModel(), ptnBidOption));
    expectCurrent(loadORBModel(provider->findJobFileInfo(6)->getFilePath()));
    // Node 2 was already on the template, and its file still equals a fresh unit byte for byte.
    EXPECT_TRUE(readFile(provider->findJobFileInfo(2)->getFilePath()) == encodeModel(makeRegularUnit(2)));
    // The work folder keeps the old version after the upgrade; the program's own version comes in
    // with the next save.
    EXPECT_EQ(VELFileUtils::getProjVersionInfo(provider->getWorkPath()), oldVersion);
    EXPECT_EQ(versionOnSaving(*provider), getProgramVersion());
}

TEST_F(HostUpdate, LeavesAnAuditToTheLibraryAndADeclinedUpgradeItsVersion)
{
    for (const bool isAudit : {true, false}) {
        // Both rounds share the reader, so the bytes recorded for the audit have to go before the
        // priced project is judged.
        m_reader.unitAtBackup.clear();
        const auto provider = readProject(m_reader, saveOldProject(isAudit ? "old.kav5" : "old.vel5"), {}, isAudit);
        // The audit reaches the backup and the declined project does not, yet both keep the old
        // unit and the old version.
        EXPECT_EQ(m_reader.unitAtBackup.isEmpty(), !isAudit);
        EXPECT_FALSE(findBusinessTable(m_reader.getBidModel(), ptnBidOption));
        EXPECT_TRUE(readFile(provider->findJobFileInfo(6)->getFilePath()) == encodeModel(makeOldUnit()));
        EXPECT_EQ(versionOnSaving(*provider), oldVersion);
    }
}

TEST_F(HostUpdate, ShowsASingleUnitToDealOldModelBeforeItsUpgrade)
{
    struct Reader : VELBaseJobProjectReader
    {
        Reader() : VELBaseJobProjectReader(nullptr, nullptr) {}
        // Leaves a mark in the model it is handed, which the test then looks for in the upgraded
        // job model.
        void dealOldModel(const ORBModel& model) override { optionOf(model).setAsString(pfnIndustry, "dealt"); }
    };
    const QString file = m_folder.path("old.vel4");
    {
        const auto unit = createSingleUnit(makeOldUnit(), "HeBei");
        unit->setSavedVersion(oldVersion);
        VELJobProjectWriter().write(file, unit.get(), {}, {});
        EXPECT_FALSE(readArchiveInfo(file).isProject);

        Reader reader;
        QString password;
        reader.read(file, password, false, false, true, false, {}, nullptr, false, false);
        expectCurrent(reader.getJobModel());
        EXPECT_EQ(optionOf(reader.getJobModel()).asString(pfnIndustry), "dealt");
        EXPECT_FALSE(findBusinessTable(reader.getOldModel(), ptnJS_Option));
        EXPECT_EQ(reader.getJobDataProvider()->getTemplateHashIdent(), "BQEstiHash");
    }
    // Asked after the block has ended, when the unit and the reader are gone and should have taken
    // their temporary folders along.
    EXPECT_EQ(leftovers(), QStringList());
}

TEST(BringOntoTemplate, KeepsAFieldWhoseValuesTheNewOneCouldNotHold)
{
    const ORBModel unit = makeOldUnit();
    // makeOldUnit turned this ratio into a text field. A text that is no number would be lost in
    // the template's Float field, so the field has to stay text.
    businessTable(unit, ptnSummary)[0].setAsString(pfnCostRatio, "按规定");
    reshape(unit, ptnFBFXBQItem,
            [](ORBTableSchema& schema) { schema.replaceField(ORBFieldSchema::data(pfnAmount, DataType::Float)); });
    businessTable(unit, ptnFBFXBQItem)[0].setAsFloat(pfnAmount, 12.34);

    const ORBModel current = loadPricedTemplate(Template::BillUnit);
    const ORBModel updated = bringOntoTemplate(unit, current);
    EXPECT_EQ(businessTable(updated, ptnSummary)[0].asString(pfnCostRatio), "按规定");
    EXPECT_EQ(businessTable(updated, ptnFBFXBQItem)[0].asFloat(pfnAmount), 12.34);
    // A second pass must change nothing, so the fields kept by the first are not treated as new
    // differences.
    EXPECT_TRUE(bringOntoTemplate(updated, current) == updated);
}

TEST(UpdateFramework, LoadsPluginsOnceAndReportsAMissingService)
{
    struct Plugin : IMIRServicePluginFacade
    {
        void loadPlugins(TEF::IPlugins& /*registry*/) override { ++loads; }
        int loads = 0;
    } plugin;
    const PluginFacadeList plugins{&plugin};
    VELContextService context({}, "HeBei");
    VELBidDataProvider provider(CfgUtils::checkCanOpen);
    const std::unique_ptr<IVELUpdateService> service(
        VELUpdateServiceMgr(&context, &plugins, &provider).getUpdateService());
    service->loadPlugins();
    // The second call must not reach the plug-in again: loads stays at 1.
    service->loadPlugins();
    EXPECT_EQ(plugin.loads, 1);
    EXPECT_THROW_WITH(VELUpdateServiceMgr(&context, &plugins, nullptr).getUpdateService(), VELException,
                      "no update service");
}

} // namespace
