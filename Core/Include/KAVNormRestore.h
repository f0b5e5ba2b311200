#pragma once

#include "KAVConvStorage.h"

class IKAVService;

/// Hands the submitted values, detail lines and twin of an old norm to the new norm of the same code and type under
/// the same parent, sub-norms likewise, and removes the old norm so that it does not come back as well. Old sub-norms
/// that find no partner move below the new norm.
///
/// The service is borrowed and may be null. For the user-interface thread only.
class KAV_EXPORT KAVNormRestore
{
public:
    /// The old norms lie in `first`, a model of deleted rows, and the new ones in `second`. A norm whose parent lies
    /// in `first` too is left alone.
    static void execResumeNormInfos(const ORBModel& first, const ORBModel& second, IKAVService* service);
    /// Within each of the bills, norm titles or measure items, all of one table: the old norms are those marked as
    /// deleted. A failure leaves the model as it was.
    static void execResumeNormInfos(const ORBRecordList& parents, IKAVService* service);

    /// The process-wide instance, which the next entry point uses up.
    static KAVNormRestore* getInstance(IKAVService* service);
    static void freeInstance();

    void dealAppendExplain(const ORBRecord& row) const;

    // The single steps

    void initialize(const ORBTable& normTable, const ORBModel& first, const ORBModel& second);
    void initialize(const ORBTable& parentTable);
    void resumeNormInfos(const ORBModel& first, const ORBModel& second);
    void resumeNormInfos(const ORBTable& oldNorms, const ORBModel& first, const ORBModel& second);
    void resumeNormInfos(const ORBRecordList& parents);
    /// Whether the norm's parent has survived.
    bool needResume(const ORBRecord& oldNorm) const;
    /// The last free candidate of the norm's code and type, one of the same description before any other.
    ORBRecord getMatchedNorm(const ORBRecord& newNorm, const ORBRecordList& candidates) const;
    void resumeNormInfo(const ORBRecord& newNorm, const ORBRecordList& candidates, bool fromFirstModel);
    void storeNormInfo(const ORBRecord& oldNorm, const ORBModel& model);
    static void doResumeNormInfo(const ORBRecord& newNorm, const ORBRecord& oldNorm);
    void resumeLMMInfo(const ORBRecord& newNorm, const ORBRecord& oldNorm);
    void resumeAudiNormInfo(const ORBRecord& newNorm, const ORBRecord& oldNorm, const ORBModel& model) const;
    static void copyRecordValue(const ORBRecord& target, const ORBRecord& source, bool onlySubmitted);
    /// Deletes the old norms that were handed over, unheard by observers, and forgets the pairs.
    void clearData(const ORBTable& table);

private:
    void setNormTable(const QString& fullName);
    ORBRecordList topLevelNorms(const ORBTable& norms, int parentID) const;
    ORBModel cacheModel() const;
    void adoptSubNorms(const ORBRecord& newNorm, const ORBRecord& oldNorm) const;
    void redirectCachedRows(const ORBRecord& newNorm, const ORBRecord& oldNorm) const;

    ORBModel m_firstModel;
    ORBModel m_secondModel;
    MIRHash<int, KAVConvStorage> m_stores; ///< by the old norm's id
    MIRHash<int, int> m_matched;           ///< the old norm's id to the new one's
    QString m_normTable;
    QString m_lineTable;
    QString m_parentTable;
    QString m_parentLink;
    IKAVService* m_service = nullptr;
};
