#pragma once

#include "ORB.h"

/// Whether two projects may be contrasted. A refusal is explained in a message box, and differing tax methods are put
/// to the user, so this belongs to the user-interface thread. The models are only read.
bool checkContrastFiles(const ORBModel& submitted, const ORBModel& audited, const QString& region);
