#pragma once

#include <QtGlobal>

/// The kind of an audit, as the option `AuditingProductType` stores it.
enum class KAVProductType : qint32 { Budget = 0, Settlement = 2 };

/// The process by which a project is audited, as the option `AuditingProcessType` stores it.
enum class KAVTransData : qint32 {
    Unspecified = 0, ///< an audit file from before there were processes
    RateLock = 1,    ///< composite rates stay as they were submitted
    Standard = 2,
};

/// An object without operations that a facade shares among its readers, and the readers hand on to their builders.
class IKAVNewJobService
{
public:
    virtual ~IKAVNewJobService() = default;
};
