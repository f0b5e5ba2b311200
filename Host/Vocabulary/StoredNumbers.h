#pragma once

/// Names for the numbers that project files store. Read and write them with `asEnum` and `setAsEnum`.

enum class NodeType { Root = 0, SingleItem = 1, Unit = 2, ProjectLevel = 3, Building = 4 };

/// Nodes of these kinds own a model file.
constexpr bool ownsFile(NodeType type)
{
    return type == NodeType::Unit || type == NodeType::ProjectLevel || type == NodeType::Building;
}

/// How a unit is priced. The units of project-level nodes and buildings have neither bills nor norms.
enum class VELEstiType { None = 0, BillList = 1, Norm = 2, NormWithQuantities = 3 };
enum class VELNewWizardEstiType { BillList = 1, Norm = 2 };

/// The bill standard of a project.
enum class BQEstiStyle { Standard = 1, Preview = 4 };

/// How a measure item is priced.
enum class EstiStyle { Formula = 1, Norm = 2, Bill = 3, BillGroup = 4, SubMeasures = 5 };

enum class CostType { Labor = 1, Material = 2, Machine = 3, Equipment = 4, PrimaryMaterial = 5 };
enum class NormItemType { Norm = 1, Resource = 300 };
enum class ExtraExpenseType { Items = 1, Formula = 2 };
enum class SummaryItemType { Fee = 0, Node = 1 };
enum class TaxMethod { BusinessTax = 1, GeneralVAT = 2, FactorVAT = 3 };

/// What the audit did to a row.
enum class Symbol { Unchanged = 0, Added = 1, Deleted = 2, Changed = 3 };

enum class AuditingProjType { Generated = 1, Contrast = 2 };
enum class ContractType { Inside = 0, Outside = 1 };

/// The part of the cost that a summary row (`GrossRateTypeID`) or a cost index (`CostIndexID`, and in the shipped
/// templates the row's id too) stands for.
enum class CostPart { Total = 1, Work = 100, Measures = 200, OtherItems = 300, Levies = 800, Tax = 900 };

/// The decimals that amounts and quantities are rounded to.
constexpr int amountDecimals = 2;
constexpr int quantityDecimals = 4;

/// The row of `ProjectInfo` that holds the name of the project or unit.
constexpr int projectNameInfoID = 1002;
/// The id of a project's root node.
constexpr int rootNodeID = 0;
/// The `IndexType` of a unit's first audit index; the others follow it.
constexpr int firstAuditingIndexType = 1001;
