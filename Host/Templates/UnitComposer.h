#pragma once

#include "Vocabulary.h"

#include <QVariantMap>

/// Appends a row with the given values to a table. A value for an expression field is its text.
ORBRecord appendRow(const ORBTable& table, const QVariantMap& values);

/// Fills a unit by hand, as a pricing user would. Each operation appends one row, linked to the row above it, and
/// returns it. Quantities are expression texts; in a norm's, "QDL" is the quantity of its bill or measure item.
class UnitComposer
{
public:
    explicit UnitComposer(ORBModel unit) : m_unit(std::move(unit)) {}

    const ORBModel& model() const { return m_unit; }
    ORBRecord add(const QString& table, const QVariantMap& values) const;

    ORBRecord addResource(const QString& code, const QString& description, CostType type, double rate) const;
    /// A title of bills or, in a norm unit, of norms.
    ORBRecord addTitle(const QString& description, const ORBRecord& parent = {}) const;
    ORBRecord addBill(const ORBRecord& title, const QString& code, const QString& description,
                      const QString& quantity) const;
    /// `parent` is a bill, a norm title, a measure item or, for a sub-norm, a norm.
    ORBRecord addNorm(const ORBRecord& parent, const QString& code, const QString& description,
                      const QString& quantity) const;
    ORBRecord addLine(const ORBRecord& norm, const ORBRecord& resource, double usage) const;

    ORBRecord addMeasureTitle(const QString& description) const;
    /// `parent` is a measure title or a measure item. An item of style Bill is quantifiable.
    ORBRecord addMeasure(const ORBRecord& parent, const QString& code, const QString& description, EstiStyle style,
                         const QString& quantity = "1") const;
    /// A measure item worth `ratio` per cent of the expression `base`.
    ORBRecord addFormulaMeasure(const ORBRecord& parent, const QString& code, const QString& description,
                                const QString& base, double ratio) const;

private:
    ORBModel m_unit;
};
