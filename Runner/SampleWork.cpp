/*
 * Builds the priced rows of a sample unit from fixed tables and drawn numbers, and can then alter
 * them as an auditor would. The constructor adds the resources first and keeps their records in
 * m_resources, from which the lines of later norms choose. addWork then spreads the bills over the
 * kinds of work, and revise changes what is there, so the calls must come in that order.
 * Quantities, counts and choices draw in turn from the shared m_dice: an extra draw anywhere
 * shifts those that follow it.
 */
#include "SampleWork.h"

#include "MIRStrings.h"

#include <cmath>

namespace {

struct Resource
{
    CostType type;
    const char* description;
    const char* spec;
    const char* unit;
    int cents;
    bool isMix = false;
};

using enum CostType;

// clang-format off
/// A mix is made of the first three materials.
constexpr Resource resources[] = {
    {Labor, "普工", "", "工日", 12800}, {Labor, "一般技工", "", "工日", 16500}, {Labor, "高级技工", "", "工日", 21800},
    {Material, "水泥", "P.O 42.5", "kg", 48}, {Material, "中砂", "过筛", "kg", 11}, {Material, "水", "", "m3", 620},
    {Material, "水泥砂浆", "1:2.5", "m3", 38600, true}, {Material, "碎石", "5-31.5mm", "t", 9800},
    {Material, "螺纹钢筋", "HRB400", "t", 398000}, {Material, "预拌混凝土", "C30", "m3", 45500},
    {Material, "加气砌块", "600×240×200", "m3", 28500}, {Material, "镀锌铁丝", "22号", "kg", 640},
    {Material, "电焊条", "E43", "kg", 780}, {Material, "混合砂浆", "M7.5", "m3", 34200, true},
    {Material, "板方材", "二等", "m3", 186000}, {Material, "防水卷材", "4mm", "m2", 3650},
    {Material, "塑料薄膜", "", "m2", 95}, {Material, "圆钉", "", "kg", 590}, {Material, "电", "", "kWh", 86},
    {Machine, "挖掘机", "1m3", "台班", 128000}, {Machine, "自卸汽车", "12t", "台班", 86000},
    {Machine, "灰浆搅拌机", "200L", "台班", 21500}, {Machine, "交流电焊机", "32kVA", "台班", 9400},
    {Machine, "混凝土振捣器", "插入式", "台班", 1350},
    {Equipment, "轴流风机", "2.2kW", "台", 168000}, {Equipment, "控制箱", "挂墙式", "台", 92000},
    {PrimaryMaterial, "镀锌钢管", "DN50", "m", 3280}, {PrimaryMaterial, "铜芯电缆", "4×16", "m", 5460},
};
// clang-format on

constexpr const char* steps[] = {"基层处理", "制作", "安装", "场内运输", "成品保护"};
constexpr int overheadTemplateID = 1;

QString padded(int number, int digits)
{
    return intToStr(number).rightJustified(digits, '0');
}

// Sets the field to that percentage of its value, rounded to two decimals. The product is already
// in hundredths: 165.00 at 95 gives 15675, and so 156.75.
void scale(const ORBRecord& row, const QString& field, int percent)
{
    row.setAsFloat(field, std::round(row.asFloat(field) * percent) / 100);
}

} // namespace

struct SampleWork::Kind
{
    QString part;
    QString division; ///< a title below the part's, when not empty
    QString code;
    QString description;
    QString unit;
    QString spec;
};

// Kinds of one part and division stand together, since addWork goes through them from front to
// back and numbers the titles as they are first needed.
const std::vector<SampleWork::Kind>& SampleWork::kinds()
{
    static const std::vector<Kind> all{
        {"土石方工程", {}, "010101001", "平整场地", "m2", "三类土"},
        {"土石方工程", {}, "010101002", "挖一般土方", "m3", "挖深4m以内"},
        {"土石方工程", {}, "010103001", "回填方", "m3", "分层夯填"},
        {"主体结构", "砌筑工程", "010401001", "砖基础", "m3", "M7.5砂浆"},
        {"主体结构", "砌筑工程", "010402001", "砌块墙", "m3", "墙厚200mm"},
        {"主体结构", "混凝土工程", "010501004", "满堂基础", "m3", "C30 抗渗P6"},
        {"主体结构", "混凝土工程", "010502001", "矩形柱", "m3", "C30 泵送"},
        {"主体结构", "混凝土工程", "010503002", "矩形梁", "m3", "C30 泵送"},
        {"主体结构", "混凝土工程", "010505001", "有梁板", "m3", "板厚120mm"},
        {"屋面及防水工程", {}, "010902001", "屋面卷材防水", "m2", "两道设防"},
        {"屋面及防水工程", {}, "011001001", "保温隔热屋面", "m2", "挤塑板80mm"},
        {"装饰装修", "楼地面工程", "011101001", "水泥砂浆楼地面", "m2", "面层20mm"},
        {"装饰装修", "楼地面工程", "011102003", "块料楼地面", "m2", "防滑地砖"},
        {"装饰装修", "墙面及天棚工程", "011201001", "墙面一般抹灰", "m2", "内墙"},
        {"装饰装修", "墙面及天棚工程", "011302001", "吊顶天棚", "m2", "轻钢龙骨"},
    };
    return all;
}

SampleWork::SampleWork(const ORBModel& unit, quint32 seed, int bills, SampleDice& dice)
    : m_unit(unit), m_bills(bills), m_dice(dice), m_estiType(optionOf(unit).asEnum<VELEstiType>(pfnEstiType))
{
    addResources(seed);
}

/// A larger unit has each resource in several grades.
void SampleWork::addResources(quint32 seed)
{
    // These dice are separate, so that nothing drawn from m_dice moves a price. Grade 1 is drawn
    // in full before grade 2, so a small and a large unit still agree on the grades that both
    // have.
    SampleDice prices{seed};
    const int grades = std::min(1 + m_bills / 80, 9);
    for (int grade = 1; grade <= grades; ++grade) {
        for (int number = 0; const Resource& kind : resources) {
            const QString code = intToStr(static_cast<int>(kind.type)) + padded(++number, 3) + padded(grade, 2);
            const QString name = kind.description + (grade > 1 ? QStringLiteral("（%1类）").arg(grade) : QString());
            const ORBRecord row = m_unit.addResource(code, name, kind.type, kind.cents / 100.0);
            scale(row, pfnMarketRate, prices.between(96, 118));
            row.setAsString(pfnSpec, kind.spec);
            row.setAsString(pfnUnit, kind.unit);
            row.setAsFloat(pfnTaxRatio, kind.type == Labor ? 0 : 13);
            row.setAsInteger(pfnSupplyTypeID, 1);
            row.setAsBoolean(pfnIsProvisional, kind.type == Equipment);
            // addMix reads the materials stored so far, so its three ingredients must stand in the
            // list before the first mix.
            if (kind.isMix)
                addMix(row);
            m_resources[kind.type].push_back(row);
        }
    }
}

// The first three materials stored belong to grade 1, so a mix of a higher grade has grade 1
// ingredients too. One m3 of mix takes 440 kg of cement, 1550 kg of sand and 0.3 m3 of water.
void SampleWork::addMix(const ORBRecord& mix) const
{
    mix.setAsInteger(pfnMixResTypeID, 1);
    mix.setAsBoolean(pfnHasDetail, true);
    for (size_t place = 0; const double usage : {440.0, 1550.0, 0.3}) {
        const int ingredient = m_resources.at(Material)[place++].id();
        m_unit.add(ptnMixResLMMDetail, {{pfnMasterResID, mix.id()}, {pfnResID, ingredient}, {pfnUsage, usage}});
    }
}

void SampleWork::addWork()
{
    if (m_estiType == VELEstiType::None)
        return;
    const auto kindCount = static_cast<qint64>(kinds().size());
    const int shift = m_dice.between(0, static_cast<int>(kindCount) - 1);
    // Spreads the bills evenly over the 15 kinds without going back. With 5 bills and a shift of 7
    // the indexes are 1, 4, 7, 10 and 13. The largest possible, (15 * bills - 1) / bills, is still
    // 14, and with no bills nothing is divided.
    for (int number = 0; number < m_bills; ++number)
        addItem(kinds()[(number * kindCount + shift) / m_bills], number);
    addMeasures();
}

// Walks from the part to its division and makes a title the first time its name is asked for. The
// name alone is the key, so a division's name must not recur under another part.
ORBRecord SampleWork::titleFor(const Kind& kind)
{
    ORBRecord title;
    for (const QString& name : {kind.part, kind.division}) {
        if (name.isEmpty())
            break;
        // The lookup itself inserts an empty record, so the size below already counts the new
        // title: the first gets A.1.
        ORBRecord& known = m_titles[name];
        if (!known) {
            known = m_unit.addTitle(name, title);
            known.setAsString(pfnCode, "A." + intToStr(static_cast<int>(m_titles.size())));
        }
        title = known;
    }
    return title;
}

// Gives an expression: a plain number or, when the second draw is 0, a product of about three
// quarters the size. 12345 hundredths become 123.45 or 12.34 * 7.5.
QString SampleWork::drawQuantity()
{
    const int hundredths = m_dice.between(500, 30000);
    const bool isProduct = m_dice.between(0, 3) == 0;
    const int factorHundredths = hundredths / 10;
    return isProduct ? floatToStr(factorHundredths / 100.0) + " * 7.5" : floatToStr(hundredths / 100.0);
}

/// A bill with its norms or, in a norm unit, those norms alone.
void SampleWork::addItem(const Kind& kind, int number)
{
    const int serial = ++m_itemsOfKind[kind.code];
    ORBRecord parent = titleFor(kind);
    QString quantity = drawQuantity();
    if (m_estiType != VELEstiType::Norm) {
        parent = m_unit.addBill(parent, kind.code + padded(serial, 3), kind.description, quantity);
        parent.setAsInteger(pfnSequenceNo, number + 1);
        parent.setAsString(pfnUnit, kind.unit);
        parent.setAsString(pfnSpec, QStringLiteral("%1，第%2施工段").arg(kind.spec).arg(serial));
        parent.setAsInteger(pfn_GrossRateTempletID, overheadTemplateID);
        // The drawn quantity now belongs to the bill, and its norms take this expression instead.
        quantity = pfnQDL;
    }

    // At most five, since each norm takes its own entry of steps.
    const int norms = m_dice.between(3, 5);
    for (int step = 0; step < norms; ++step) {
        // For 010101001, serial 1 and step 0 this gives 01-100110. The step stays below 10, so
        // serial * 10 + step does not repeat within a kind.
        const QString code = kind.code.mid(2, 2) + u'-' + kind.code.mid(5) + intToStr(serial * 10 + step);
        const ORBRecord norm = addNorm(parent, code, kind.description + u' ' + steps[step], kind.unit, quantity);
        // Appending a division works because the quantity is a number, a product or a name; a sum
        // would need brackets.
        if (step == 0 && number % 7 == 0)
            addNorm(norm, code + "-1", kind.description + " 超高增加", kind.unit, quantity + " / 10");
    }
    if (number % 5 == 1)
        addResourceNorm(parent, quantity + " / 20");
}

ORBRecord SampleWork::addNorm(const ORBRecord& parent, const QString& code, const QString& description,
                              const QString& unit, const QString& quantity)
{
    ORBRecord norm = m_unit.addNorm(parent, code, description, quantity);
    norm.setAsString(pfnUnit, unit);
    norm.setAsInteger(pfn_GrossRateTempletID, overheadTemplateID);
    addLines(norm, Labor, 2);
    addLines(norm, Material, m_dice.between(4, 7));
    addLines(norm, Machine, 2);
    if (const int extra = m_dice.between(0, 3); extra < 2)
        addLines(norm, extra == 0 ? Equipment : PrimaryMaterial, 1);
    return norm;
}

/// Lines of different resources, each worth a few yuan for a unit of the norm.
void SampleWork::addLines(const ORBRecord& norm, CostType type, int count)
{
    const std::vector<ORBRecord>& choice = m_resources.at(type);
    const int first = m_dice.between(0, static_cast<int>(choice.size()) - 1);
    // Takes neighbours from a drawn start and wraps at the end: of 3 labor resources, a start at 2
    // gives places 2 and 0. They differ as long as count does not exceed the number of choices.
    for (int place = first; place < first + count; ++place) {
        const ORBRecord& resource = choice[place % choice.size()];
        const int cents = m_dice.between(100, 1800);
        // The usage is the line's worth divided by the price, rounded up to four decimals so that
        // it never becomes 0: 500 cents at a rate of 165 give 304 / 10000 = 0.0304. The rate must
        // not be 0.
        m_unit.addLine(norm, resource, std::ceil(cents * 100 / resource.asFloat(pfnBudgetRate)) / 10000);
    }
}

/// A resource that is entered like a norm, and is that norm's one line.
void SampleWork::addResourceNorm(const ORBRecord& parent, const QString& quantity)
{
    const ORBRecord& resource = m_resources.at(PrimaryMaterial)[m_dice.between(0, 1)];
    const ORBRecord norm =
        m_unit.addNorm(parent, resource.asString(pfnCode), resource.asString(pfnDescription), quantity);
    norm.copyValue(pfnUnit, resource, pfnUnit);
    norm.setAsEnum(pfnNormItemType, NormItemType::Resource);
    norm.setAsInteger(pfnResID, resource.id());
    m_unit.addLine(norm, resource, 1);
}

// With EstiStyle::Bill the measure has a drawn quantity, and its norms take pfnQDL; otherwise its
// quantity is 1 and each norm draws its own. The norms start at the second entry of steps, so
// there may be at most 4.
ORBRecord SampleWork::addMeasure(const ORBRecord& parent, const QString& code, const QString& description,
                                 EstiStyle style, int norms)
{
    const bool isMeasured = style == EstiStyle::Bill;
    ORBRecord measure = m_unit.addMeasure(parent, code, description, style, isMeasured ? drawQuantity() : "1");
    measure.setAsString(pfnUnit, isMeasured ? "m2" : "项");
    for (int step = 0; step < norms; ++step) {
        const QString quantity = isMeasured ? pfnQDL : drawQuantity();
        addNorm(measure, "17-" + code.mid(5, 4) + intToStr(step), description + u' ' + steps[step + 1], "m2", quantity);
    }
    return measure;
}

void SampleWork::addMeasures()
{
    const ORBRecord lumpSums = m_unit.addMeasureTitle("总价措施项目");
    const ORBRecord safety = addMeasure(lumpSums, "011707001001", "安全文明施工", EstiStyle::SubMeasures, 0);
    m_unit.addFormulaMeasure(safety, "1.1", "环境保护", "FBFXHJ", 1.1);
    m_unit.addFormulaMeasure(safety, "1.2", "临时设施", "FBFXHJ", 1.6);
    m_unit.addFormulaMeasure(lumpSums, "011707002001", "夜间施工", "RGF", 2.5);

    const ORBRecord measured = m_unit.addMeasureTitle("单价措施项目");
    addMeasure(measured, "011701001001", "综合脚手架", EstiStyle::Bill, 2);
    addMeasure(measured, "011703001001", "垂直运输", EstiStyle::Norm, 2);
    const ORBRecord formwork = addMeasure(measured, "011702", "混凝土模板及支架", EstiStyle::BillGroup, 0);
    addMeasure(formwork, "011702002001", "矩形柱模板", EstiStyle::Bill, 2);
    addMeasure(formwork, "011702014001", "有梁板模板", EstiStyle::Bill, 1);
}

void SampleWork::revise()
{
    const ORBModel& unit = m_unit.model();
    // This comes before the check for priced work, so it also applies to a unit that has none. The
    // table must hold at least one row.
    scale(businessTable(unit, ptnOtherItem)[0], pfnQuantity, 80);
    if (m_estiType == VELEstiType::None)
        return;
    scale(m_resources.at(Labor).front(), pfnMarketRate, 95);

    // In a norm unit only rows without a parent are taken, which leaves out the extra norms that
    // addItem puts under a first step.
    const ORBRecordList items = m_estiType == VELEstiType::Norm
                                    ? businessTable(unit, ptnFBFXNormItem).createRecordList("IsNull(PID)")
                                    : businessTable(unit, ptnFBFXBQItem).createRecordList();
    for (int place = 0; place < items.count(); place += 3) {
        const double quantity = std::round(items[place].asFloat(pfnQuantityExpr) * m_dice.between(80, 97)) / 100;
        items[place].setExpression(pfnQuantityExpr, floatToStr(quantity));
    }
    // Place 2 is no multiple of 3, so the deleted row is not one whose quantity was just changed.
    if (items.count() > 2)
        items[2].Delete();
    // m_bills is one past the last number that addWork used, so a bill gets a new sequence number.
    addItem({"装饰装修", "墙面及天棚工程", "011407001", "墙面喷刷涂料", "m2", "两遍成活"}, m_bills);
}
