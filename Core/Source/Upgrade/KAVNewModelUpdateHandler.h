#pragma once

#include "ORB.h"

#include <QStringList>

/// Holds the three models of a unit's upgrade, and supplies the step for its options. Only the updated model is
/// written. A step that lacks a model or a table does nothing.
class KAVOldModelUpdateHandler
{
public:
    /// `reference` is the unit before the host's own upgrade, `updated` the rebuilt unit, and `submittedCopy` the
    /// priced unit as it was submitted, which may be empty.
    KAVOldModelUpdateHandler(ORBModel reference, ORBModel updated, ORBModel submittedCopy);
    virtual ~KAVOldModelUpdateHandler() = default;
    Q_DISABLE_COPY_MOVE(KAVOldModelUpdateHandler)

    virtual void update() = 0;

protected:
    /// One business table in each of the three models; empty where it is absent.
    struct Tables
    {
        ORBTable reference;
        ORBTable updated;
        ORBTable submitted;
    };

    virtual void resetOptionUpdateFlags();
    virtual void setUpdateFlag(const ORBPropTable& /*option*/) {}

    Tables tablesNamed(const QString& table) const;
    void refreshSSFieldsOfTable(const QString& table) const;
    bool hasOptionPropTable() const;

    ORBModel m_reference;
    ORBModel m_updated;
    ORBModel m_submittedCopy;
};

/// Brings into a rebuilt unit what the rebuild does not carry: above all the submitted values that the older template
/// had no field for. A row takes those from the submitted row that its `_SS_` key names, and a submitted value that the
/// unit already had is never replaced.
class KAVNewModelUpdateHandler : public KAVOldModelUpdateHandler
{
public:
    using KAVOldModelUpdateHandler::KAVOldModelUpdateHandler;

    void update() override;

private:
    void fillBQItemSSFields() const;
    void fillMeasureItemSSFields() const;
    void fillOtherItemSSFields() const;
    void fillResourceSSFields() const;
    void addAuditingIndexRows() const;
    void copyTableFromFirstModel(const QString& table) const;
    void matchAdjustTradeHSEFees() const;
    void updateAuditingDBTables() const;
    void linkProjectAttrSS() const;
    void copyAuditingBasis() const;
    void fillSummaryGrossRateType() const;

    /// `fields` are named without their prefix.
    void fillSSFieldsFromOld(const QString& table, const QStringList& fields, const QString& link) const;
    /// Each row takes the fields of the reference row whose id its `link` holds.
    void copyLinkedFields(const QString& table, const QStringList& fields, const QString& link) const;
    void fillNewTwinFields(const ORBTable& twins) const;
    /// The names, without their prefix, of the table's `_SS_` data fields.
    QStringList submittedFieldsOf(const QString& table) const;
};
