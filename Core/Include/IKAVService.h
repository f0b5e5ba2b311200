#pragma once

#include "ORB.h"

/// What the audit product adds to a service of the host: the way to its cache of deleted rows. Like the service, it
/// belongs to the user-interface thread.
class IKAVService
{
public:
    virtual ~IKAVService() = default;

    /// The live model of cached rows; empty before the first command.
    virtual ORBModel getCacheModel() = 0;
    /// Puts the cached rows back, empties the cache and switches the command log on.
    virtual void doRestoreCacheData() = 0;
    /// Caches a row that is about to be deleted, if the keep rules hold for it.
    virtual void doCacheRecord(ORBRecord row) = 0;
    /// False from the start of an outermost command to its end.
    virtual bool getDeleteHandleIdle() = 0;
    virtual void clearCache() = 0;
};

class IKAVBidService : public virtual IKAVService
{
public:
    /// After false, the next restore takes the model's pending command.
    virtual void setRestoreCommandFetched(bool fetched) = 0;
};

class IKAVJobService : public virtual IKAVService
{};

class IKAVYSBidService : public virtual IKAVBidService
{};

class IKAVYSJobService : public virtual IKAVJobService
{};

class IPEXSHYSBidService : public virtual IKAVYSBidService
{};

class IPEXSHYSJobService : public virtual IKAVYSJobService
{};

/// A unit's material-detail data, which the host's plug-ins share.
class IKAVLMMDetailOperator
{
public:
    virtual ~IKAVLMMDetailOperator() = default;

    /// Empty until the unit's model is opened.
    virtual ORBModel getLMMDetailTmpModel() = 0;
    virtual QString getLMMDetailText() = 0;
    virtual void setLMMDetailText(QString text) = 0;
};
