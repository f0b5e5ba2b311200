#pragma once

#include "IVELService.h"

/// A handler copies from a source row of the unit, through temporary models, to a destination row of the same unit.
/// The destination keeps its id, its place and all that was submitted for it. The rows that it gets are new in every
/// way: they have nothing of the source's submitted values, twins, marks, remarks or GUIDs. Handlers run inside
/// IVELService::runWhole, and borrow the service.

/// Gives a bill, or a measure item, the norms of another in place of its own. Its texts and quantity stay.
class VELReplaceBQItemHandler
{
public:
    /// Fills the handler's model with the source, its norms and their lines.
    VELReplaceBQItemHandler(const ORBRecord& source, IVELJobService* service);
    virtual ~VELReplaceBQItemHandler() = default;
    Q_DISABLE_COPY_MOVE(VELReplaceBQItemHandler)

    /// Runs the next four steps from the last to the first, and answers as it sets `replaced`: false for an empty
    /// bill. New norms go before the norm `position` or, when that is empty, where the old ones were.
    virtual bool execute(ORBRecord bill, IVELJobService* service, bool& replaced, ORBRecord position);
    virtual void fillToDstJobModel(bool& replaced);
    /// The last look at the replacement in `model`. With `dropUnpriced`, its lines on the empty resource are removed.
    virtual void doBeforeReplaceBQEsti(ORBRecord bill, ORBModel model, bool dropUnpriced);
    /// Nothing to do in this host, whose norms need no adapting to their bill.
    virtual void doAfterFillReplaceBQTempModel(IVELJobService* /*service*/) {}
    /// Makes the replacement: a temporary model of its own for this bill.
    virtual void fillDstTempModel();
    /// What the batch calls for each bill.
    virtual bool executeReplace(ORBRecord bill, IVELJobService* service, bool& replaced);

protected:
    IVELJobService* m_service;
    /// The bill that is being replaced.
    ORBRecord m_bill;
    ORBModel m_model;

private:
    QString m_normTable;
    ORBModel m_dstTempModel;
    ORBRecord m_position;
};

class IVELClipbrdCanCopyNorm
{
public:
    virtual ~IVELClipbrdCanCopyNorm() = default;
    virtual void canCopyNorm(ORBRecord norm, bool& can) = 0;
};

/// Makes a norm the same as another: its code, texts, detail lines and sub-norms.
class VELReplaceNormItemHandler : public IVELClipbrdCanCopyNorm
{
public:
    VELReplaceNormItemHandler(ORBRecord source, IVELJobService* service);
    Q_DISABLE_COPY_MOVE(VELReplaceNormItemHandler)

    /// Whether a destination keeps its quantity, as it does at first, or takes the source's.
    void setKeepQuantity(bool keep) { m_keepsQuantity = keep; }
    /// Any norm but one that exists only for the submitted side.
    void canCopyNorm(ORBRecord norm, bool& can) override;
    /// Runs the steps below; false when the source or the destination is empty.
    virtual bool replaceNorm(ORBRecord destination, IVELJobService* service);

protected:
    void initDestInfo(const ORBRecord& destination, IVELJobService* service);
    /// The source norm becomes the first row of its table in the source temporary model, and its sub-norms follow.
    virtual void fillSourceTempModel();
    /// The same rows with what the destination keeps of its own.
    void fillDestTempModel();
    virtual void fillJobModel();

    IVELJobService* m_service;
    ORBRecord m_sourceNorm;
    /// Empty without a source.
    ORBModel m_sourceTempModel;
    ORBRecord m_destNorm;

private:
    void addWithSubNorms(const ORBRecord& norm);

    ORBRecord m_destTempNorm;
    bool m_keepsQuantity = true;
};
