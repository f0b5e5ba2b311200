#pragma once

#include "Vocabulary.h"

/// The templates, declared once: a priced template in code, and its audit template derived from it by rule.
/// Programs load them from the data folder (DataFolder.h), which is written from these at build time.

enum class Template {
    Project,
    BillUnit,
    NormUnit,
    BidEditor,      ///< the unit of the project-level node
    BuildingEditor, ///< the unit of a building
    SettlementProject,
    SettlementUnitInside, ///< inside the contract
    SettlementUnitOutside,
    FuncData, ///< reports and window settings; the same for priced and audit files
};

struct TemplateInfo
{
    Template which;
    QString name;  ///< of its file, without the extension
    QString ident; ///< the setting of the product configuration that names its audit file; empty for FuncData
};

const std::array<TemplateInfo, 9>& allTemplates();
const TemplateInfo& templateInfo(Template which);

ORBModel makePricedTemplate(Template which);
ORBModel makeAuditTemplate(Template which);
