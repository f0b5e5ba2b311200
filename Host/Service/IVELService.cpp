#include "IVELService.h"

// Defined here so that each interface has one type identity, which casts across libraries rely on.
IMIRService::~IMIRService() = default;
IVELMultiCommandLog::~IVELMultiCommandLog() = default;
IUTJobService::~IUTJobService() = default;
IUTBidService::~IUTBidService() = default;
