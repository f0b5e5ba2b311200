#pragma once

#include "ORB.h"

class IKAVService;

/// The change remark (`AuditingDeltaRemark`) of an audited row.
namespace KAVChangeExplain {

/// Brings the remark in line with what the audit did to the row: "[减项]", "[增项]", or any of "[改项]", "[调量]" and
/// "[调价]". A remark that holds anything else is the auditor's, and stays. It makes no twin, does nothing for a table
/// without the field, and does not need the service.
void execAppendExplain(const ORBRecord& row, IKAVService* service);

} // namespace KAVChangeExplain
