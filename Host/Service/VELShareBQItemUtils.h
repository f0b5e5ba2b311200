#pragma once

#include "Vocabulary.h"

namespace VELShareBQItemUtils {

/// Brings the titles above a bill in line with its rate lock: a title is locked when all its bills and sub-titles
/// are. Only those titles are looked at, and a title's other rows only when it may have become locked.
void sysTitleItemBQRateLocked(const ORBRecord& bill);

} // namespace VELShareBQItemUtils
