#pragma once

#include "SampleDice.h"
#include "UnitComposer.h"

#include <map>

/// Composes the priced work of a sample unit, which has its other rows (SampleRows.h) already.
class SampleWork
{
public:
    /// Adds the resources. Their prices follow from `seed` alone, so the units of a project agree on them.
    SampleWork(const ORBModel& unit, quint32 seed, int bills, SampleDice& dice);

    /// The titles with their bills or norms, and the measure items; nothing in a unit that has no such tables.
    void addWork();
    /// An auditor's changes to the finished unit.
    void revise();

private:
    struct Kind;
    static const std::vector<Kind>& kinds();

    void addResources(quint32 seed);
    void addMix(const ORBRecord& mix) const;
    ORBRecord titleFor(const Kind& kind);
    void addItem(const Kind& kind, int number);
    ORBRecord addNorm(const ORBRecord& parent, const QString& code, const QString& description, const QString& unit,
                      const QString& quantity);
    void addLines(const ORBRecord& norm, CostType type, int count);
    void addResourceNorm(const ORBRecord& parent, const QString& quantity);
    void addMeasures();
    ORBRecord addMeasure(const ORBRecord& parent, const QString& code, const QString& description, EstiStyle style,
                         int norms);
    QString drawQuantity();

    UnitComposer m_unit;
    int m_bills;
    SampleDice& m_dice;
    VELEstiType m_estiType;
    std::map<CostType, std::vector<ORBRecord>> m_resources;
    std::map<QString, ORBRecord> m_titles;
    std::map<QString, int> m_itemsOfKind;
};
