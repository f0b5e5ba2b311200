#pragma once

#include "MIRContainers.h"
#include "VELReplaceHandlers.h"

class IVELProgressForm;

struct VELBatchReplaceBQInfo
{
    /// The bill, or the measure item, whose norms the others get.
    ORBRecord source;
};

struct VELBatchReplaceNormInfo
{
    ORBRecord source;
};

/// Replaces rows of one unit by one other row of it. `rows` holds them in groups, which are taken in the order of
/// their keys. A batch is done whole or not at all; a row that cannot be replaced, such as a deleted one (marked
/// `IsRealDel`) on either side, throws VELException. The form may be null.
class IVELBatchReplaceService
{
public:
    virtual ~IVELBatchReplaceService();

    virtual void replaceBQItems(YMap<int, ORBRecordList>& rows, VELBatchReplaceBQInfo* info,
                                IVELProgressForm* form) = 0;
    virtual void replaceNormItems(YMap<int, ORBRecordList>& rows, VELBatchReplaceNormInfo* info, bool keepQuantity,
                                  IVELProgressForm* form) = 0;
};

class VELBatchReplaceService : public virtual IVELBatchReplaceService
{
public:
    /// The service is borrowed.
    explicit VELBatchReplaceService(IVELJobService* service) : m_service(service) {}
    void init(IVELJobService* service) { m_service = service; }

    void replaceBQItems(YMap<int, ORBRecordList>& rows, VELBatchReplaceBQInfo* info, IVELProgressForm* form) override;
    void replaceNormItems(YMap<int, ORBRecordList>& rows, VELBatchReplaceNormInfo* info, bool keepQuantity,
                          IVELProgressForm* form) override;

protected:
    /// The batch asks for one handler for each row, gives it the source, and owns it.
    virtual VELReplaceBQItemHandler* createBQItemHandler(ORBRecord source, IVELJobService* service);
    virtual VELReplaceNormItemHandler* createNormItemHandler(ORBRecord source, IVELJobService* service);
    virtual bool replaceOneNormItem(VELReplaceNormItemHandler* handler, IVELJobService* service, ORBRecord row);
    /// The norm of the service's unit that has the row's table and id; empty when there is none.
    static ORBRecord getDestNormItem(IVELJobService* service, const ORBRecord& row);

private:
    using Step = std::function<bool(const ORBRecord& row)>;
    void runBatch(const YMap<int, ORBRecordList>& rows, const ORBRecord& source, IVELProgressForm* form,
                  const Step& replace);

    IVELJobService* m_service;
};
