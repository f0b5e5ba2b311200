/*
 * Checks that the submitted data of deleted or marked norms and lines passes to the rows entered
 * in their place. One route is KAVConvStorage, which stores rows under a tag before the change and
 * resumes them under the same tag afterwards. The others are the restore of the delete cache and
 * KAVNormRestore, which works on norms marked with pfnIsRealDel. What finds no match has to be
 * made anew, and keepsItsWork tells whether everything submitted is there exactly once.
 */
#include "CacheFixture.h"

#include "Exceptions.h"
#include "KAVConvStorage.h"
#include "KAVNormRestore.h"

namespace {

/// The first norm of the sample has a sub-norm.
class Replacement : public testing::Test
{
protected:
    // The exec functions share one static instance, so a store left pending would otherwise reach
    // the next test.
    ~Replacement() override { KAVConvStorage::freeInstance(); }

    ORBRecord addLineLike(const ORBRecord& line, const ORBRecord& norm, double usageFactor = 1) const
    {
        return m_audit.addLine(norm, line.masterRecord(pfnResID), line.asFloat(pfnUsage) * usageFactor);
    }

    // Declared first because the members below are initialised from it. They are fetched before a
    // test deletes anything, and the tests go on reading ids and fields from them after the
    // deletion.
    CachedAudit m_audit;
    const ORBRecord m_norm = m_audit.table(ptnFBFXNormItem)[0];
    const ORBRecord m_subNorm = childrenOf(m_norm)[0];
    const ORBRecord m_bill = m_norm.masterRecord(pfnBQItemID);
    const ORBRecordList m_lines = m_audit.linesOf(m_norm);
};

} // namespace

TEST_F(Replacement, StoredLinesGoToTheirBestMatchOrComeBackWorthNothing)
{
    KAVConvStorage::execStoreLMMInfo(m_lines, "tag");
    for (int position = 1; position < m_lines.count(); ++position)
        m_lines[position].Delete();
    const ORBRecord otherUsage = addLineLike(m_lines[2], m_norm, 2);
    const ORBRecord sameUsage = addLineLike(m_lines[2], m_norm);
    const ORBRecord sameCode = addLineLike(m_lines[3], m_norm, 2);
    // A leftover value that the resume has to replace with the one from the stored line.
    sameCode.setAsFloat(pfn_SS_MarketBaseQuantity, 5);
    // A line without a resource has nothing to be matched by and must be passed over.
    const ORBRecord noResource = m_audit.add(ptnFBFXLMMDetail, {{pfnNormItemID, m_norm.id()}});

    KAVConvStorage::execResumeLMMInfo(m_audit.getCacheModel(), m_norm, "tag", nullptr);
    EXPECT_EQ(sameUsage.asInteger(pfn_SS_LMMDetailID), m_lines[2].id());
    EXPECT_EQ(sameCode.asInteger(pfn_SS_LMMDetailID), m_lines[3].id());
    EXPECT_TRUE(otherUsage.isNull(pfn_SS_Code) && noResource.isNull(pfn_SS_Code));
    const ORBRecord recreated = sameUsage.table()[sameUsage.recNo() - 1];
    EXPECT_EQ(recreated.asInteger(pfn_SS_LMMDetailID), m_lines[1].id());
    EXPECT_TRUE(recreated.asBoolean(pfnIsRealDel) && !recreated.isNull(pfnGUID));
    EXPECT_EQ(recreated.asFloat(pfnQuantity), 0);

    // The deleted lines are still in the cache at this point; restoring it must not bring back a
    // second copy of those already placed.
    m_audit.doRestoreCacheData();
    EXPECT_TRUE(m_audit.keepsItsWork());
}

// The new line uses the resource of another norm, so only the type of its norm can make it match.
// It receives the code of the norm as its submitted code.
TEST_F(Replacement, TheLineOfAResourceNormMatchesWhateverItsCode)
{
    const ORBRecord norm = m_audit.table(ptnFBFXNormItem).locate(pfnNormItemType, int(NormItemType::Resource));
    KAVConvStorage store;
    store.storeLMMInfo(m_audit.linesOf(norm));
    m_audit.linesOf(norm)[0].Delete();
    const ORBRecord line = addLineLike(m_lines[0], norm);
    store.resumeLMMInfo({}, norm, nullptr);
    EXPECT_EQ(line.asString(pfn_SS_Code), norm.asString(pfnCode));
}

TEST_F(Replacement, AResourceWithoutASubmittedCodeLeavesTheCacheWithTheLastCachedLineThatUsesIt)
{
    const ORBRecord resource = m_lines[0].masterRecord(pfnResID);
    const ORBRecord other = m_audit.linesOf(m_subNorm)[0];
    // Gives the cached resource two users, so it may leave only with the second.
    other.setAsInteger(pfnResID, resource.id());
    m_audit.model().batchRemoveRecord({resource, m_lines[0], other});
    const ORBModel cache = m_audit.getCacheModel();
    // Without this the resource would have submitted data of its own.
    businessTable(cache, ptnResource)[0].setIsNull(pfn_SS_Code);
    // left is 1 after the first line is gone and 0 after the second. It is lowered in the last
    // check, so both checks of a round see the same number.
    for (int left = 1; const ORBRecord& line : {m_lines[0], other}) {
        KAVConvStorage::deleteCacheInfo(cache, line.id(), ptnFBFXLMMDetail);
        EXPECT_EQ(businessTable(cache, ptnResource).recordCount(), left);
        EXPECT_EQ(findAuditingTable(cache, ptnResource).recordCount(), left--);
    }
}

TEST_F(Replacement, ThePendingStoreWaitsForItsTagAndIsFreedByAFailure)
{
    KAVConvStorage::execStoreLMMInfo(m_lines, "first");
    // A store under another tag must not displace the pending one, and resuming "second" below
    // must do nothing.
    KAVConvStorage::execStoreLMMInfo({}, "second");
    m_audit.model().batchRemoveRecord(m_lines);
    KAVConvStorage::execResumeLMMInfo({}, m_norm, "second", nullptr);
    EXPECT_TRUE(m_audit.linesOf(m_norm).isEmpty());

    // The cached copy of a line is removed after the line was made anew; this one lacks its resource link.
    const ORBModel broken = m_audit.getCacheModel().clone();
    ORBTableSchema schema = businessTable(broken, ptnFBFXLMMDetail).tableSchema();
    schema.removeField(pfnResID);
    broken.setMode(ModelMode::SchemaChange);
    broken[0].reshapeTable(schema);
    EXPECT_THROW(KAVConvStorage::execResumeLMMInfo(broken, m_norm, "first", nullptr), ORBException);
    // The lines made before the failure have to be taken back, leaving the norm as empty as
    // before.
    EXPECT_TRUE(m_audit.linesOf(m_norm).isEmpty());
    // A store still pending would have kept the tag "first".
    EXPECT_EQ(KAVConvStorage::getInstance("third")->getExecTag(), "third");
}

// Covers three fates: m_subNorm is deleted and matched by entered, other goes with it and has to
// be made anew, and survivor was never deleted and keeps its own data.
TEST_F(Replacement, StoredNormsArePlacedOnceWhetherMatchedRecreatedOrSurviving)
{
    const ORBRecord other = m_audit.table(ptnFBFXNormItem)[2];
    const ORBRecord survivor = m_audit.table(ptnFBFXNormItem)[3];
    other.setAsInteger(pfnPID, m_subNorm.id());
    survivor.setAsInteger(pfnPID, m_norm.id());
    // With the code of the deleted norm the survivor looks like a candidate for its data, which it
    // must not receive.
    survivor.copyValue(pfnCode, m_subNorm, pfnCode);
    KAVConvStorage::execStoreLMMInfo({}, "tag");
    for (const ORBRecord& norm : {m_subNorm, other, survivor})
        KAVConvStorage::execStoreNormInfo(norm, m_audit.linesOf(norm), "tag");
    m_subNorm.Delete();
    const ORBRecord entered = m_audit.reenter(m_subNorm, m_norm);

    KAVConvStorage::execResumeNormInfo(m_audit.getCacheModel(), m_norm, "tag");
    m_audit.doRestoreCacheData();
    EXPECT_TRUE(m_audit.keepsItsWork());
    EXPECT_EQ(entered.asInteger(pfn_SS_NormItemID), m_subNorm.id());
    // The norm made anew hangs below the match of its old parent and belongs to the same bill.
    const ORBRecord recreated = childrenOf(entered)[0];
    EXPECT_EQ(recreated.asString(pfnCode), other.asString(pfnCode));
    EXPECT_EQ(recreated.masterRecord(pfnBQItemID), m_bill);
}

// Enters three candidates after the deletion. The first has the right code but another type, the
// second takes over, and the third comes too late because the old norm is already placed.
TEST(NormRestore, ANormEnteredAgainInOneCommandTakesOverTheDeletedOne)
{
    const std::vector<std::tuple<Template, QString, QString>> cases{
        {Template::BillUnit, ptnFBFXNormItem, pfnBQItemID},
        {Template::NormUnit, ptnFBFXNormItem, pfnNormItemTitleID},
        {Template::BillUnit, ptnCSXMNormItem, pfnMeasureItemID},
    };
    for (const auto& [which, table, link] : cases) {
        SCOPED_TRACE(link);
        CachedAudit audit(which);
        const ORBRecord old = audit.table(table)[0];
        const ORBRecord oldLine = audit.linesOf(old)[1];
        // Counted before the deletion, as the sub-norms go with their norm.
        const int subNorms = childrenOf(old).count();
        old.Delete();
        const ORBRecord otherType = audit.reenter(old, old.masterRecord(link));
        otherType.setAsEnum(pfnNormItemType, NormItemType::Resource);
        const ORBRecord entered = audit.reenter(old, old.masterRecord(link));
        const ORBRecord again = audit.reenter(old, old.masterRecord(link));
        const ORBRecord line = audit.addLine(entered, oldLine.masterRecord(pfnResID), 3);
        audit.doRestoreCacheData();

        EXPECT_TRUE(audit.keepsItsWork());
        EXPECT_EQ(entered.asInteger(pfn_SS_NormItemID), old.id());
        EXPECT_EQ(line.asInteger(pfn_SS_LMMDetailID), oldLine.id());
        EXPECT_EQ(childrenOf(entered).count(), subNorms);
        // The remark names two kinds of change, one of quantity and one of price.
        EXPECT_EQ(entered.asString(pfnAuditingDeltaRemark), "[调量][调价]");
        EXPECT_TRUE(otherType.isNull(pfn_SS_Code) && again.isNull(pfn_SS_Code));
    }
}

// All three old norms share a submitted code. The description of old[1] selects it although it is
// not the last; a description that none of them has falls back to old[2].
TEST_F(Replacement, OfOldNormsOfOneCodeThatOfTheSameDescriptionWinsElseTheLast)
{
    const ORBTable norms = m_audit.table(ptnFBFXNormItem);
    const ORBRecordList old{m_norm, norms[2], norms[3]};
    for (const ORBRecord& norm : old)
        norm.setAsString(pfn_SS_Code, "1-1");
    const KAVNormRestore restore;
    EXPECT_EQ(restore.getMatchedNorm(m_audit.addNorm(m_bill, "1-1", old[1].asString(pfnDescription), "1"), old),
              old[1]);
    EXPECT_EQ(restore.getMatchedNorm(m_audit.addNorm(m_bill, "1-1", "其他", "1"), old), old[2]);
}

// The old norm is only marked, while one of its lines is already deleted and exists in the cache
// alone. Both the rows still below the norm and that line have to end up with the new norm.
TEST_F(Replacement, AMarkedNormHandsOverAllBelowItEvenWhatTheCommandHasDeleted)
{
    m_lines[0].Delete();
    m_norm.setAsBoolean(pfnIsRealDel, true);
    const ORBRecord entered = m_audit.reenter(m_norm, m_bill);
    entered.setAsString(pfnAuditingDeltaRemark, "按现场核实");
    // Its model norm is neither deleted nor marked, so there is nothing to hand over.
    const ORBRecord unmarked = m_audit.reenter(m_audit.table(ptnFBFXNormItem)[2], m_bill);

    KAVNormRestore::execResumeNormInfos({m_bill}, &m_audit);
    m_audit.doRestoreCacheData();
    EXPECT_TRUE(m_audit.keepsItsWork());
    EXPECT_TRUE(m_norm.isDetached());
    // The sub-norm itself is moved to the new parent; it is not replaced by a copy.
    EXPECT_EQ(m_subNorm.masterRecord(pfnPID), entered);
    EXPECT_EQ(entered.asFloat(pfnAmount), 0);
    // A remark that was already written must not be overwritten.
    EXPECT_EQ(entered.asString(pfnAuditingDeltaRemark), "按现场核实");
    EXPECT_TRUE(unmarked.isNull(pfn_SS_Code));
}

// The first round replaces the norm by deletion, the second by marking. The norm entered in the
// first holds the submitted data afterwards, so it is the old one in the second.
TEST_F(Replacement, SubNormsPairWithThoseOfTheOldNormInBothPasses)
{
    ORBRecord old = m_norm;
    for (const bool byDeletion : {true, false}) {
        const ORBRecord entered = m_audit.reenter(old, m_bill);
        const ORBRecord subNorm = m_audit.reenter(m_subNorm, entered);
        if (byDeletion) {
            old.Delete();
        } else {
            old.setAsBoolean(pfnIsRealDel, true);
            KAVNormRestore::execResumeNormInfos({m_bill}, &m_audit);
        }
        m_audit.doRestoreCacheData();
        EXPECT_TRUE(m_audit.keepsItsWork());
        // The submitted id still names the original sub-norm after two replacements.
        EXPECT_EQ(subNorm.asInteger(pfn_SS_NormItemID), m_subNorm.id());
        old = entered;
    }
}
