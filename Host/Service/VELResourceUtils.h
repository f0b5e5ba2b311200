#pragma once

#include "Vocabulary.h"

namespace VELResourceUtils {

/// The code without the suffix that marks a variant of a resource: "C1@2" gives "C1".
QString getRootCode(const QString& code);

/// Whether the resource is an ingredient of a mixed resource.
bool isMixResLMMDetailUsed(const ORBRecord& resource);

} // namespace VELResourceUtils
