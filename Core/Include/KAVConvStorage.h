#pragma once

#include "KAVExport.h"
#include "MIRContainers.h"
#include "ORB.h"

class IVELJobService;

/// The `_SS_` fields of a row that are not null, as texts, and the values of its twin; both by field name.
using KAVSSValues = MIRHash<QString, QString>;
using KAVAudiValues = MIRHash<QString, QVariant>;

/// One stored detail line.
struct KAVLMMInfo
{
    int id = 0;
    int resID = 0;
    QString rootCode; ///< of the submitted code
    double usage = 0; ///< the submitted one
    KAVSSValues ssValues;
    KAVAudiValues audiValues;
};

/// One stored norm with its lines.
struct KAVNormInfo
{
    QString parentCode;
    QString code;
    KAVSSValues ssValues;
    KAVAudiValues audiValues;
    MIRList<KAVLMMInfo> lines;
    int id = 0;
};

/// Keeps the submitted values and twins of a norm's detail lines, or of whole norms, while a host operation replaces
/// them. A resume hands each to the new row that matches it, or makes a row for it that is worth nothing, and takes
/// its copy out of `cache`, the model of deleted rows, so that it does not come back twice. `cache` may be empty.
///
/// A resume uses up what it reads; one that fails undoes its changes to the unit. For the user-interface thread only.
class KAV_EXPORT KAVConvStorage
{
public:
    KAVConvStorage() = default;
    explicit KAVConvStorage(QString execTag) : m_execTag(std::move(execTag)) {}
    KAVConvStorage(const KAVConvStorage&) = default;
    KAVConvStorage& operator=(const KAVConvStorage&) = default;
    virtual ~KAVConvStorage();

    // The process-wide instance, which carries a store to the resume of the same tag

    /// Made with `tag` when there is none.
    static KAVConvStorage* getInstance(const QString& tag);
    static void freeInstance();
    /// Does nothing while an instance is pending.
    static void execStoreLMMInfo(const ORBRecordList& lines, const QString& tag);
    /// Adds to the pending instance, whatever its tag; does nothing without one.
    static void execStoreNormInfo(const ORBRecord& norm, const ORBRecordList& lines, const QString& tag);
    /// Resumes the instance of this tag and frees it, also on failure.
    static void execResumeLMMInfo(const ORBModel& cache, const ORBRecord& norm, const QString& tag,
                                  IVELJobService* service);
    /// Resumes the norms of the instance of this tag, which stays.
    static void execResumeNormInfo(const ORBModel& cache, const ORBRecord& parent, const QString& tag);

    QString getExecTag() const { return m_execTag; }

    /// Forgets all that was stored, then stores the lines that have a submitted code.
    void storeLMMInfo(const ORBRecordList& lines);
    /// Adds a norm that has a submitted code.
    void storeNormInfo(const ORBRecord& norm, const ORBRecordList& lines);
    /// Ends by raising VELAfterResumeLMMInfoEvent on `service`, if there is one.
    void resumeLMMInfo(const ORBModel& cache, const ORBRecord& norm, IVELJobService* service);
    /// Places the stored norms below the norm `parent`.
    void resumeNormInfo(const ORBModel& cache, const ORBRecord& parent);
    /// Hands `lines` to the norm's rows of `table`, within the caller's update. Lines made anew stand in their stored
    /// order, each before the next stored line that found a match.
    void resumeNormLMMInfos(const ORBModel& cache, const ORBRecord& norm, const ORBTable& table,
                            MIRList<KAVLMMInfo>& lines);

    // The single steps

    static KAVSSValues storeSSInfo(const ORBRecord& row);
    static KAVAudiValues storeAudiFieldInfo(const ORBRecord& row);
    static bool needStoreAudiFieldInfo(const ORBField& field, const QString& keyName);
    /// The row's other `_SS_` fields become null, as they were in the stored row.
    static void resumeSSInfo(const ORBRecord& row, const KAVSSValues& values);
    /// Makes the twin when it is absent.
    static void resumeAudiFieldInfo(const ORBRecord& row, const KAVAudiValues& values);

    /// Takes the best candidate out of the list and gives it the line's submitted values: the first of the same root
    /// code and usage, else of the same root code; under a resource norm, the first of all.
    static ORBRecord getMatchedLMM(const ORBRecordList& candidates, const KAVLMMInfo& line);
    static bool isNormItem(const ORBRecord& row);
    static bool isNormItemResource(const ORBRecord& row);
    static bool isHaveSSInfo(const ORBRecord& row, const ORBRecord& = {});
    static void excludeHaveSSInfoLMM(const ORBRecordList& candidates);
    /// Drops the stored lines that have survived among `lines`.
    void delLMMInfoData(const ORBRecordList& lines, const ORBModel& cache, const QString& tableName);
    static bool needDelLMMInfoData(const ORBRecordList& lines, const KAVLMMInfo& line);
    /// `tableName` is a full name.
    static void deleteCacheInfo(const ORBModel& cache, int id, const QString& tableName);

    /// Depth first, the first norm of the code that has no submitted data of its own.
    static ORBRecord recurGetMatchedNorm(const ORBRecordList& candidates, const QString& code);
    static ORBRecord findParentNorm(const MIRHash<QString, ORBRecord>& placed, const QString& parentCode,
                                    const ORBRecord& fallback);

private:
    MIRList<KAVLMMInfo> m_lines;
    MIRList<KAVNormInfo> m_norms;
    QString m_execTag;
};
