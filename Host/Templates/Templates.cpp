/*
 * Lists the templates and builds them as new models from the declared tables. tablesOf picks the
 * tables for an edition, the schemas are derived from them, and modelOf creates the databases,
 * adds the rows and fetches. A priced template gets the business database alone; an audit template
 * also gets one for the twins, derived from the same tables.
 */
#include "Templates.h"

#include "Internal/Declarations.h"

using namespace declarations;

const std::array<TemplateInfo, 9>& allTemplates()
{
    // The entries must stand in the order of the Template enumeration, because templateInfo uses
    // its value as the index.
    static const std::array<TemplateInfo, 9> templates{{
        {Template::Project, "Project", identBidFile},
        {Template::BillUnit, "BillUnit", identBQEsti},
        {Template::NormUnit, "NormUnit", identNormEsti},
        {Template::BidEditor, "BidEditor", identBidEditor},
        {Template::BuildingEditor, "BuildingEditor", identBuildingEditor},
        {Template::SettlementProject, "SettlementProject", identBidFile},
        {Template::SettlementUnitInside, "SettlementUnitInside", identHTNBQEsti},
        {Template::SettlementUnitOutside, "SettlementUnitOutside", identHTWBQEsti},
        {Template::FuncData, "FuncData", {}},
    }};
    return templates;
}

const TemplateInfo& templateInfo(Template which)
{
    // A value outside the list makes `at` throw std::out_of_range.
    return allTemplates().at(static_cast<size_t>(which));
}

namespace {

Tables tablesOf(const Edition& edition)
{
    if (edition.which == Template::FuncData)
        return funcDataTables();
    if (edition.isProject())
        return projectTables(edition) + sharedTables(edition);
    return workTables(edition) + feeTables() + unitTables(edition) + sharedTables(edition);
}

ORBModel modelOf(const Edition& edition, const Schemas& business, const Schemas& twins)
{
    ORBModel model = ORBModel::create();
    {
        // The scope ends with this block, so the rows are added after the schema change is over.
        const ModeScope schemaChange(model, ModelMode::SchemaChange);
        const auto addDatabase = [&](const QString& name, const Schemas& schemas) {
            const ORBDatabase database = model.addDatabase(name);
            for (const ORBTableSchema& schema : schemas)
                database.addTable(schema);
        };
        addDatabase(dbnBusinessDB, business);
        // Priced templates pass no twins and so get no audit database.
        if (!twins.empty())
            addDatabase(dbnAuditingDB, twins);
    }
    addTemplateRows(model, edition);
    model.fetchCommand();
    return model;
}

} // namespace

ORBModel makePricedTemplate(Template which)
{
    const Edition edition{which};
    return modelOf(edition, pricedSchemas(tablesOf(edition)), {});
}

ORBModel makeAuditTemplate(Template which)
{
    if (which == Template::FuncData)
        return makePricedTemplate(which);
    const Edition edition{which};
    const Tables tables = tablesOf(edition);
    return modelOf(edition, auditSchemas(tables), twinSchemas(tables));
}
