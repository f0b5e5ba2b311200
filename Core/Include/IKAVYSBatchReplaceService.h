#pragma once

#include "ORB.h"

/// A plug-in's look at a bill replacement, before the unit is changed.
class IKAVReplaceBQCallback
{
public:
    virtual ~IKAVReplaceBQCallback() = default;

    /// `model` is the temporary model of the replacement. The flag is true, and is not read afterwards.
    virtual void beforeReplaceBQEsti(ORBModel model, bool* flag) = 0;
};

/// The audit's face of a unit's batch-replace service.
class IKAVYSBatchReplaceService
{
public:
    virtual ~IKAVYSBatchReplaceService() = default;

    /// The callback is borrowed, may be null, and reaches the replacements that begin from now on.
    virtual void setReplaceBQCallback(IKAVReplaceBQCallback* callback) = 0;
};
