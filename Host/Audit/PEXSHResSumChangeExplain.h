#pragma once

class IVELBidService;

namespace PEXSHResSumChangeExplain {

/// Brings the change remark of every resource of the service's project up to date, as KAVChangeExplain does for one
/// row.
void appendBidResSumExplain(IVELBidService* service);

} // namespace PEXSHResSumChangeExplain
