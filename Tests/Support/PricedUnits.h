#pragma once

#include "Vocabulary.h"

/// A bill-list unit on the shipped priced template: `bills` bills of distinct codes, 50 to a title, each with 4 norms
/// of 10 lines over 200 resources. The same for the same count.
ORBModel makeRegularUnit(int bills);
