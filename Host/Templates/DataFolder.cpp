/*
 * Writes the data folder from templates built in memory, and later finds and loads files in it.
 * writeDataFolder saves each template in a priced and an audit form, then the report lists and the
 * configurations, whose settings pair a template's path with a hash of its content. Reading
 * depends on one path for the whole process, kept behind a mutex: setDataPath must come before the
 * template loaders, which otherwise throw. Writers and loaders build file names with the same
 * helpers, so the two sides agree.
 */
#include "DataFolder.h"

#include "MIRFiles.h"
#include "ORBFile.h"
#include "VELORBUtils.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <mutex>

namespace {

const QString pricedFolder = QStringLiteral("Priced/");
const QString coreFolder = QStringLiteral("Audit/Core/");
const QString shareFolder = QStringLiteral("Audit/Share/");
const QString regionsFolder = QStringLiteral("Audit/Regions/");

// Guards processDataPath, which is touched only while this is held.
std::mutex dataPathMutex;
QString processDataPath;

using Settings = QMap<QString, QString>;

QString fileName(Template which)
{
    return templateInfo(which).name + ".ORB";
}

/// Relative to the core folder.
QString auditFileName(Template which)
{
    // The settings store this same string, so a change here moves the saved files, the loader and
    // the configured paths together.
    return "Templates/" + fileName(which);
}

void save(const ORBModel& model, const QString& file)
{
    forceDirectories(QFileInfo(file).path());
    VELORBUtils::saveModelToFile(model, file);
}

ORBTableSchema schemaOf(const QString& name, std::initializer_list<ORBFieldSchema> fields)
{
    ORBTableSchema schema(name);
    for (const ORBFieldSchema& field : fields)
        schema.addField(field);
    return schema;
}

/// Adds a table of classifications with its table of settings, and one default classification for each given value
/// of the field that selects it.
void addClassifications(const ORBDatabase& database, const ORBTableSchema& classifications, const QString& settingsName,
                        const QVariantList& selectors, const Settings& settings)
{
    // The owner table's key name doubles as the name of the link in the settings table:
    // classifications keyed by pfnBidCustomID get settings with a pfnBidCustomID link.
    const QString& link = classifications.primaryKey();
    const ORBTable owners = database.addTable(classifications);
    const ORBTable values = database.addTable(schemaOf(
        settingsName, {ORBFieldSchema::key(pfnID), ORBFieldSchema::owningLink(link, classifications.fullName()),
                       ORBFieldSchema::data(pfnName, DataType::Text), ORBFieldSchema::data(pfnValue, DataType::Text)}));
    // Positions in the schema that makeConfiguration's lambda builds: key 0, selector 1,
    // identifier 2. Reordering the fields there means changing these two numbers.
    constexpr int selectorField = 1;
    constexpr int idField = 2;
    for (const QVariant& selector : selectors) {
        const ORBRecord owner = owners.newRecord();
        owner.setValue(selectorField, selector);
        owner.setAsString(idField, CDefaultConfigName);
        // The owner goes in before the settings rows that link to its id.
        owners.append(owner);
        // Every owner gets its own full set of settings: two selectors and ten settings give 2
        // owners and 20 rows. With empty settings the owners are still there, without rows.
        for (auto setting = settings.begin(); setting != settings.end(); ++setting) {
            const ORBRecord row = values.newRecord();
            row.setAsInteger(link, owner.id());
            row.setAsString(pfnName, setting.key());
            row.setAsString(pfnValue, setting.value());
            values.append(row);
        }
    }
}

ORBModel makeConfiguration(const Settings& budget, const Settings& settlement)
{
    const auto classifications = [](const QString& table, const QString& key, const QString& selector,
                                    const QString& id) {
        // The field order matters, since addClassifications writes the selector and the identifier
        // by position.
        return schemaOf(table, {ORBFieldSchema::key(key), ORBFieldSchema::data(selector, DataType::Integer),
                                ORBFieldSchema::data(id, DataType::Text)});
    };
    ORBModel model = ORBModel::create();
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    // Both databases get the same tables; only the settings differ, so a lookup works alike in
    // either.
    for (const auto& [name, settings] : {std::pair(pdnLUNDB, budget), std::pair(pdnRUDDB, settlement)}) {
        const ORBDatabase database = model.addDatabase(name);
        addClassifications(
            database, classifications(ptnBidCustom, pfnBidCustomID, pfnNewWizardEstiType, pfnClassification),
            ptnBidConfigFile,
            {static_cast<int>(VELNewWizardEstiType::BillList), static_cast<int>(VELNewWizardEstiType::Norm)}, settings);
        // The one selector is an empty variant, so these tables get a single classification that
        // is tied to no particular value.
        addClassifications(database,
                           classifications(ptnJobClassification, pfnJobClassificationID, pfnBQDBID, pfnSeriesID),
                           ptnJobConfigFile, {QVariant()}, settings);
    }
    return model;
}

Settings settingsFor(std::initializer_list<Template> templates)
{
    Settings settings;
    for (const Template which : templates) {
        const QString& ident = templateInfo(which).ident;
        // Each template yields two entries, its path under the identifier and its hash under the
        // identifier plus the suffix. Two templates with the same identifier would overwrite each
        // other, and the later one would win.
        settings.insert(ident, auditFileName(which));
        // The hash comes from a newly built template, not from the saved file. It matches the file
        // only as long as makeAuditTemplate gives the same content each time, so nothing that
        // varies between calls, such as a random id, may enter a template.
        settings.insert(ident + identHashSuffix, templateHash(makeAuditTemplate(which)));
    }
    return settings;
}

void writeConfigurations(const QString& folder)
{
    using enum Template;
    const Settings budget = settingsFor({Project, BillUnit, NormUnit, BidEditor, BuildingEditor});
    Settings settlement =
        settingsFor({SettlementProject, SettlementUnitInside, SettlementUnitOutside, BidEditor, BuildingEditor});
    // A priced unit knows only how it is priced, not on which side of the contract it will be audited.
    for (const QString& ident : {identBQEsti, identNormEsti})
        settlement.insert(ident + identHashSuffix, settlement.value(identHTWBQEsti + identHashSuffix));

    save(makeConfiguration(budget, settlement), folder + shareFolder + CNewWizardConfigFile);
    // The default region overrides no setting, so each of its lookups falls back to the standard copy.
    save(makeConfiguration({}, {}), folder + regionsFolder + CDefaultConfigName + "/" + CNewWizardConfigFile);
}

/// A report template lists the table that the report prints and its columns.
void writeReportTemplates(const QString& folder)
{
    const Settings reports{
        {"ExtraExpense.rpt", ptnQTXMExtraExpenseItem + ": Description, _SS_Quantity, Quantity, _SS_Amount, Amount"},
        {"ExtraExpense_Formula.rpt", ptnQTXMExtraExpenseItem + ": Description, _SS_Rate, Rate, _SS_Amount, Amount"},
        {"Resource.rpt", ptnResource + ": Code, Description, _SS_MarketRate, MarketRate, _SS_Amount, Amount"},
    };
    for (const char* kind : {"YS", "JS"}) {
        const QString reportFolder = folder + coreFolder + "Report/" + kind + "/Core/动态报表/";
        forceDirectories(reportFolder);
        // Two kinds and three reports make six files. Each holds one line that starts with its
        // kind, such as "YS ", followed by the table and its columns.
        for (auto report = reports.begin(); report != reports.end(); ++report)
            writeFileAtomically(reportFolder + report.key(), (kind + (" " + report.value()) + "\n").toUtf8());
    }
}

} // namespace

void writeDataFolder(const QString& folder)
{
    const QString root = includeTrailingPathDelimiter(folder);
    // Each template is saved twice under the same file name; only the folder tells the priced form
    // from the audit form.
    for (const TemplateInfo& info : allTemplates()) {
        save(makePricedTemplate(info.which), root + pricedFolder + fileName(info.which));
        save(makeAuditTemplate(info.which), root + coreFolder + auditFileName(info.which));
    }
    writeReportTemplates(root);
    writeConfigurations(root);
}

void VELInstallPathUtils::setDataPath(const QString& folder)
{
    const std::lock_guard lock(dataPathMutex);
    processDataPath = includeTrailingPathDelimiter(folder);
}

QString VELInstallPathUtils::getDataPath()
{
    const std::lock_guard lock(dataPathMutex);
    if (processDataPath.isEmpty())
        throw VELException(QStringLiteral("the engine has not been given its data folder"));
    // The returned copy is made before the lock is released, so a concurrent setDataPath cannot
    // change it.
    return processDataPath;
}

QString VELInstallPathUtils::getKAVCorePath(const QString& dataPath, const QString& /*region*/)
{
    return includeTrailingPathDelimiter(dataPath) + coreFolder;
}

QString VELInstallPathUtils::getKAVRegionPath(const QString& dataPath, const QString& region)
{
    const QString regions = includeTrailingPathDelimiter(dataPath) + regionsFolder;
    // The name is compared with the folders actually listed, not tested for existence, so its
    // spelling must match exactly even where the file system ignores case. A name containing "/"
    // is turned down before anything is listed.
    const bool hasFolder = !region.contains('/') && findFolders(regions).contains(regions + region);
    return regions + (hasFolder ? region : CDefaultConfigName) + "/";
}

QString SUDShellInstallPathUtils::getSHShareORBPath()
{
    // Throws, as getDataPath does, while the process has no data folder.
    return VELInstallPathUtils::getDataPath() + shareFolder;
}

ORBModel loadPricedTemplate(Template which)
{
    return VELShareORBUtils::loadORBModel(VELInstallPathUtils::getDataPath() + pricedFolder + fileName(which));
}

ORBModel loadAuditTemplate(Template which)
{
    return VELShareORBUtils::loadORBModel(VELInstallPathUtils::getDataPath() + coreFolder + auditFileName(which));
}

QString templateHash(const ORBModel& model)
{
    // Hashes the encoded bytes and gives 64 lowercase hex digits. A change in how encodeModel
    // writes a model therefore changes the hashes, even if the content stays the same, and
    // configurations written earlier no longer match.
    return QString::fromLatin1(QCryptographicHash::hash(encodeModel(model), QCryptographicHash::Sha256).toHex());
}
