/*
 * Holds fixed rows for the tables of sample units, projects and nodes, and appends them to a
 * model. The data are lists of tables, field names and values, and one routine turns each list of
 * values into a row, adding an id and some usual texts. Names with a dot lead to nested tables,
 * which are filled once for each row of their owner. Entries are worked through from first to
 * last, so an owner's rows must be listed before those nested in them.
 */
#include "SampleRows.h"

#include "UnitComposer.h"

namespace {

// One block of data for one or more tables that share a layout. Values belong to fields by
// position, so a field inserted in the middle shifts the meaning of every value after it.
struct Rows
{
    /// Each of these gets the rows. "Table.Field" stands for that nested table in every row of the table.
    QStringList tables;
    QStringList fields;
    /// A row may leave out its last values.
    std::vector<QVariantList> values;
};

// The extra fields follow the four common ones. In {"场地清理", "m2", 850, 3.6, 1} the quantity is
// 850, the rate 3.6, and the final 1 belongs to the first extra field, pfnOtherItemTitleID.
QStringList itemFields(const QStringList& more = {})
{
    return QStringList{pfnDescription, pfnUnit, pfnQuantity, pfnRate} + more;
}

// The base amount is given as the text of an expression and not as a number: "RGF" with 13.8 sets
// a base and a ratio, and the amount itself is not part of the data.
QStringList feeFields(const QStringList& more = {})
{
    return QStringList{pfnDescription, pfnBaseAmount, pfnCostRatio} + more;
}

QString nested(const QString& table, const QString& field)
{
    return table + u'.' + field;
}

// clang-format off
const std::vector<Rows>& unitRows()
{
    // Built at the first call. The language makes this initialisation safe to reach from several
    // threads, which matters because units of a project are made in parallel. Links are row
    // numbers counted from 1: "检测配合费" has title 2, "招标人部分", whose own parent is 1, "其他项目".
    // Reordering the rows of a title table therefore moves the items that refer to it.
    static const std::vector<Rows> rows{
        {{ptnGrossRateTempletDict}, {pfnDescription, pfnCostRatio}, {{"建筑工程", 14.5}, {"装饰工程", 11.2}}},
        {{ptnResClassify}, {pfnDescription, pfnReport, pfnIsProtected},
         {{"主要材料表", true, false}, {"所有人材机", true, true}, {"甲供材料表", false, false}}},
        {{ptnProjectInfo}, {pfnDescription, pfnContent}, {{"建设单位", "示例置业有限公司"}, {"编制单位", "示例造价咨询有限公司"}}},
        {{ptnProjectAttr}, {pfnDescription, pfnContent}, {{"结构类型", "框架剪力墙"}, {"建筑面积", "8600"}}},
        {{ptnProjectIndexInfo}, {pfnName, pfnIndex}, {{"单方造价", "FRound(FBFXHJ / 8600, 2)"}, {"人工费", "RGF"}}},

        {{ptnOtherItemTitle}, {pfnDescription, pfnPID}, {{"其他项目"}, {"招标人部分", 1}}},
        {{ptnOtherItem}, itemFields({pfnOtherItemTitleID, pfnNotSumToAmount}),
         {{"场地清理", "m2", 850, 3.6, 1}, {"检测配合费", "项", 1, 4200, 2}, {"材料暂估价", "项", 1, 26000, 2, true}}},
        {{ptnDayWorkGrossRateTempletDict}, {pfnDescription, pfnCostRatio}, {{"计日工取费", 12.0}}},
        {{ptnDayWorkItemTitle}, {pfnDescription, pfnCostTypeID, pfnCanOperator, pfnDayWorkGrossRateTempletID},
         {{"人工", 1, true, 1}, {"材料", 2, true, 1}, {"施工机械", 3, true, 1}}},
        {{ptnDayWorkItem}, itemFields({pfnDayWorkItemTitleID, pfnDayWorkGrossRateTempletID}),
         {{"普工", "工日", 20, 135, 1, 1}, {"技工", "工日", 12, 210, 1, 1}, {"中砂", "t", 8, 96.5, 2, 1},
          {"载重汽车", "台班", 3, 520, 3, 1}}},
        {{ptnOtherHSETitle}, {pfnDescription}, {{"扬尘治理"}, {"现场防护"}}},
        {{ptnOtherHSE}, itemFields({pfnOtherHSETitleID}), {{"雾炮降尘", "台班", 30, 85, 1}, {"临边防护", "m", 240, 18.5, 2}}},
        {{ptnOverallServiceCostTitle}, {pfnDescription}, {{"发包人发包专业工程"}, {"发包人供应材料"}}},
        {{ptnOverallServiceCost}, itemFields({pfnOverallServiceCostTitleID}),
         {{"幕墙工程配合", "项", 1, 3600, 1}, {"甲供材料保管", "项", 1, 950, 2}}},
        {{ptnOverallServiceCostItem}, itemFields({pfnOverallServiceCostID}),
         {{"提供脚手架", "项", 1, 2100, 1}, {"竣工资料汇总", "项", 1, 1500, 1}}},
        {{ptnEngineeringEquipment}, itemFields(), {{"潜水排污泵", "台", 2, 3850}, {"配电柜", "台", 1, 12600}}},

        {{ptnQTXMExtraExpenseDict}, {pfnDescription, pfnType, pfnReport},
         {{"零星工程费", int(ExtraExpenseType::Items), true}, {"赶工补偿费", int(ExtraExpenseType::Formula), true},
          {"其他独立费", int(ExtraExpenseType::Items), false}}},
        {{ptnQTXMExtraExpenseTitle}, {pfnDescription, pfnExtraExpenseID}, {{"零星工程", 1}, {"赶工补偿", 2}}},
        {{ptnQTXMExtraExpenseItem}, itemFields({pfnExtraExpenseTitleID}),
         {{"洞口封堵", "处", 14, 65, 1}, {"夜间赶工", "天", 6, 480, 2}}},
        {{ptnExtraExpenseTitle}, {pfnDescription}, {{"场外费用"}, {"试验费用"}}},
        {{ptnExtraExpense}, itemFields({pfnTitleID}), {{"渣土消纳", "m3", 160, 22, 1}, {"桩基检测", "根", 3, 1400, 2}}},

        {{ptnProvisionalAmountDetail}, itemFields({pfnPID}),
         {{"设计变更预留", "项", 1, 15000}, {"地基处理预留", "项", 1, 6000, 1}, {"价格波动预留", "项", 1, 8000}}},
        {{ptnProjectProvisionalResDetail}, itemFields(), {{"消防工程", "项", 1, 18000}, {"弱电工程", "项", 1, 9500}}},
        {{ptnVisaAndCompensationSummary}, itemFields(), {{"障碍物清除签证", "m3", 18, 145}, {"停电窝工索赔", "工日", 10, 110}}},
        {{ptnMaterialTestDetail}, itemFields(), {{"钢筋复试", "组", 12, 160}, {"试块抗压试验", "组", 30, 45}}},
        {{ptnAudiBudgetSubLettingDetail}, itemFields(), {{"雨水排除", "项", 1, 1800}, {"场内二次运输", "项", 1, 2400}}},
        {{ptnAudiMaterialStorageDetail}, itemFields(), {{"钢材保管", "t", 40, 21}, {"面砖保管", "m2", 900, 0.6}}},
        {{ptnProjectQualityDetail}, itemFields(), {{"结构创优", "项", 1, 5000}, {"样板引路", "项", 1, 1600}}},
        {{ptnProjectOtherCostDetail, ptnOtherCostDetail}, itemFields(),
         {{"工程保险", "项", 1, 2800}, {"竣工图编制", "套", 4, 350}}},
        {{ptnBIMConstructionDetail}, itemFields(), {{"施工模型", "m2", 8600, 0.8}, {"管线综合", "m2", 2100, 1.5}}},
        {{ptnEstimateRangeDisparityDetail}, itemFields(), {{"土建幅度差", "项", 1, 7200}, {"安装幅度差", "项", 1, 3100}}},

        {{ptnTaxTitle}, {pfnDescription, pfnPID}, {{"税金"}, {"附加税费", 1}}},
        {{ptnTaxType}, {pfnDescription}, {{"城市维护建设税"}, {"教育费附加"}}},
        {{ptnTaxItem}, itemFields({pfnTaxTitleID, pfnTaxTypeID}),
         {{"城建税", "项", 1, 1260, 2, 1}, {"教育附加", "项", 1, 540, 2, 2}}},
        {{ptnTradeSummary, ptnBQTradeSummary}, {pfnDescription}, {{"建筑工程"}, {"装饰工程"}}},
        {{nested(ptnTradeSummary, pfnSummaryDetail), nested(ptnBQTradeSummary, pfnSummaryDetail)},
         feeFields({pfnCostCode, pfnGrossRateTypeID}),
         {{"分部分项工程费", "FBFXHJ", 50.0, "A", int(CostPart::Work)}, {"措施项目费", "CSXMHJ", 50.0, "B", int(CostPart::Measures)},
          {"规费", "RGF", 9.5, "C", int(CostPart::Levies)}}},
        {{ptnInputVATSummary, ptnVATFeesDetail, nested(ptnTradeSummary, pfnInputVATSummaryDetail)},
         feeFields({pfnExecute, pfnInputTaxType, pfnVATFeeTypeDictID, pfnFullFeeJXSJAmount}),
         {{"材料费进项税额", "FBFXHJ", 6.5, true, 1, 1, "FRound(FBFXHJ * 0.06, 2)"},
          {"措施费进项税额", "CSXMHJ", 3.0, true, 2, 2, "FRound(CSXMHJ * 0.03, 2)"}}},
        {{ptnHSEFees, ptnAdjustTradeHSEFees1}, feeFields({pfnTradeSummaryID}),
         {{"环境保护费", "FBFXHJ", 0.9, 1}, {"文明施工费", "FBFXHJ", 0.6, 2}}},
        {{ptnTradeLevyFees, ptnAdjustTradeLevyFees}, feeFields({pfnTradeSummaryID}),
         {{"社会保险费", "RGF", 13.8, 1}, {"住房公积金", "RGF", 5.9, 2}}},
        {heBeiSpecialTables(), feeFields(), {{"施工用水", "FBFXHJ", 0.3}, {"施工用电", "FBFXHJ", 0.7}}},
    };
    return rows;
}

const std::vector<Rows>& projectRows()
{
    // Selects the amount of the node without a parent, the root, so these fees are based on the
    // whole project. It is declared ahead of the rows because their initialisation uses it.
    static const QString projectAmount = "BidNode.Amount[IsNull(PID)]";
    static const std::vector<Rows> rows{
        {{ptnProjectInfo}, {pfnDescription, pfnContent}, {{"建设单位", "示例置业有限公司"}, {"建设地点", "滨河路18号"}}},
        {{ptnProjectAttr}, {pfnDescription, pfnContent}, {{"工程类别", "住宅"}, {"计划工期", "540天"}}},
        {{ptnSummary}, feeFields({pfnCostCode, pfnSummaryItemType}),
         {{"建设单位管理费", projectAmount, 1.5, "GLF", int(SummaryItemType::Fee)},
          {"基本预备费", projectAmount, 3.0, "YBF", int(SummaryItemType::Fee)}}},
        {{ptnYSBidSummary}, feeFields({pfnCostCode}),
         {{"建筑安装工程费", projectAmount, 100.0, "A"}, {"工程监理费", projectAmount, 2.2, "B"}}},
        {{ptnProvisionalResource}, {pfnDescription, pfnSpec, pfnUnit, pfnCostTypeID, pfnBudgetRate, pfnMarketRate},
         {{"花岗岩板", "25mm", "m2", int(CostType::Material), 210, 235}, {"防火门", "甲级", "m2", int(CostType::Material), 480, 520}}},
        {{ptnBidderCostView}, {pfnDescription, pfnContent}, {{"投标工期", "540天"}, {"质量目标", "合格"}}},
        {{ptnBidDLF}, itemFields(), {{"临时道路", "m2", 1200, 68}, {"临时用电接入", "项", 1, 45000}}},
        {{ptnProjectConstructRestDetail}, itemFields({pfnPID}),
         {{"勘察设计费", "项", 1, 96000}, {"施工图审查费", "项", 1, 7500, 1}, {"招标代理费", "项", 1, 21000}}},
        {{ptnEquipmentRateDetail}, itemFields(), {{"乘客电梯", "部", 2, 186000}, {"柴油发电机", "台", 1, 92000}}},
    };
    return rows;
}

// These names are fields of the node record and not tables of the model, so they do not go through
// addRows. Only the first name of each entry is read, and a second one would be ignored.
const std::vector<Rows>& nodeRows()
{
    static const std::vector<Rows> rows{
        {{pfnBuildingProvisionalAmountDetail}, itemFields(), {{"不可预见费", "项", 1, 30000}, {"政策调整预留", "项", 1, 12000}}},
        {{pfnBuildingProjectProvisionalResDetail}, itemFields(), {{"幕墙工程", "m2", 420, 780}, {"智能化工程", "项", 1, 56000}}},
        {{pfnBuildingIncentiveFee}, itemFields(), {{"提前竣工奖", "天", 10, 800}, {"优质工程奖", "项", 1, 15000}}},
        {{pfnBuildingProjectSettlement}, itemFields(), {{"门窗工程结算", "项", 1, 64000}, {"防水工程结算", "项", 1, 38000}}},
    };
    return rows;
}
// clang-format on

/// The texts that a row gets when its table has the field and the data give none.
QVariantMap usualTexts(int number)
{
    // The number is padded to three digits, so row 7 gets the code "F007".
    return {{pfnSequenceNo, number},
            {pfnCode, QStringLiteral("F%1").arg(number, 3, 10, QChar('0'))},
            {pfnSpec, "详见设计说明"},
            {pfnRemark, "按招标文件"}};
}

void fill(const ORBTable& table, const Rows& rows)
{
    int number = 0;
    for (const QVariantList& row : rows.values) {
        QVariantMap values = usualTexts(++number);
        // Drops the texts whose field this table lacks, so that one set serves every table. The
        // erase call already returns the next entry, which is why the loop header does not
        // advance. Fields named by the data are not filtered and have to exist.
        for (auto text = values.begin(); text != values.end();)
            text = table.hasField(text.key()) ? std::next(text) : values.erase(text);
        // Nested rows draw their ids from a counter that all owners share.
        if (!table.ownerField())
            values.insert(table.tableSchema().primaryKey(), number);
        // Comes after the usual texts, so that given values replace them: the specification "25mm"
        // wins over "详见设计说明". The loop ends with the row and not with the fields, so a short row
        // leaves its last fields unset, while a row longer than the field list would read past its
        // end.
        for (int place = 0; place < row.size(); ++place)
            values.insert(rows.fields[place], row[place]);
        appendRow(table, values);
    }
}

void addRows(const ORBModel& model, const std::vector<Rows>& data)
{
    for (const Rows& rows : data) {
        for (const QString& name : rows.tables) {
            // A plain name has no second section and is filled directly. "A.B" gives table "A" and
            // nested field "B".
            const ORBTable table = businessTable(model, name.section(u'.', 0, 0));
            const QString nestedField = name.section(u'.', 1);
            if (nestedField.isEmpty()) {
                fill(table, rows);
                continue;
            }
            // Each owner gets the full set: three rows of data under two owners make six. An owner
            // table that is still empty gets nothing, without an error.
            for (const ORBRecord& owner : table)
                fill(owner.asTable(nestedField), rows);
        }
    }
}

} // namespace

void addSampleUnitRows(const ORBModel& unit)
{
    addRows(unit, unitRows());
}

void addSampleProjectRows(const ORBModel& bid)
{
    addRows(bid, projectRows());
}

void addSampleNodeRows(const ORBRecord& node)
{
    // The node must already be in its table's model with these nested fields in its schema, as
    // single items and buildings are when the project adds them.
    for (const Rows& rows : nodeRows())
        fill(node.asTable(rows.tables.first()), rows);
}
