#pragma once

#include "Vocabulary.h"

/// The rules of the rate-lock process, in which a budget audit freezes composite rates at those of its source, and
/// of a measure item's `DynamicCalc`: whether its amount still follows its contents (null: for some children only).
///
/// Of a pair, the first is written and the second read. Operations marked "gated" do nothing outside the rate-lock
/// process. All run on the thread that owns the models.
class KAVMeasureLockUtils
{
public:
    static bool isRateLockProcess(const ORBModel& model);
    static bool lacksAuditingProcessType(const ORBModel& model);
    /// An older audit file is always in the rate-lock process. For a file that is no audit, nothing is written.
    static void getFileAuditingProcessType(const ORBModel& model, int& processType, const QString& file);

    /// Whether the quantity follows a total of the unit, which keeps the row from being locked.
    static bool hasLockExemptKeyword(const ORBRecord& row);
    /// Gated.
    static void lockTableBQRates(const ORBTable& titles);
    /// Gated.
    static void lockTitleBQRate(const ORBRecord& title);
    /// Gated. A row that is locked already keeps its rate.
    static void lockBQRateFromSource(const ORBRecord& row, const ORBRecord& source);
    /// Gated. Locks titles, bills and measure items. Rows are paired by position, as far as both tables reach.
    static void lockBQRatesFromSourceModel(const ORBModel& target, const ORBModel& source, bool = false);
    /// `syncMeasureLockFromSource`, gated.
    static void applyMeasureLockFromSource(const ORBRecord& row, const ORBRecord& source, bool = false);
    /// Sets `DynamicCalc`, locks a quantifiable item, and freezes a formula at the row's audited copies, if it has any.
    static void syncMeasureLockFromSource(const ORBRecord& row, const ORBRecord& source);
    /// For a restored bill: drops the locked rate of an unlocked row, and brings its titles in line.
    static void resetLockedBQRate(const ORBRecord& bill);

    /// Fills the `_SD_` copies of all measure items, paired by position.
    static void copyMeasureValuesToSD(const ORBModel& target, const ORBModel& source);
    /// A formula item whose source has no formula gets no copies at all.
    static void copyMeasureItemToSD(const ORBRecord& row, const ORBRecord& source);

    /// Makes the direct children dynamic, then rolls the ancestors up.
    static void pushDownDynamicCalc(const ORBRecord& measure);
    /// Gated. Derives each ancestor anew whose child on the way up is dynamic.
    static void rollUpParentsDynamicCalc(const ORBRecord& measure);
    /// Derives the row's `DynamicCalc` from its children.
    static void rollUpDynamicCalc(const ORBRecord& measure);
    static bool hasNormMeasureChild(const ORBRecord& measure);
    static bool allChildrenDynamicCalc(const ORBRecord& measure);
    static bool noChildDynamicCalc(const ORBRecord& measure);
    /// Only a group of bills, or of sub-measures none of which is priced by norms, can be mixed.
    static bool mixedChildrenDynamicCalc(const ORBRecord& measure);
};
