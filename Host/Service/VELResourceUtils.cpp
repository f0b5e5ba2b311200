/*
 * Reads a resource's code and looks it up among mixed-resource lines; neither function changes
 * anything.
 */
#include "VELResourceUtils.h"

QString VELResourceUtils::getRootCode(const QString& code)
{
    // Without an "@", indexOf gives -1, and left(-1) returns the whole code.
    return code.left(code.indexOf(u'@'));
}

bool VELResourceUtils::isMixResLMMDetailUsed(const ORBRecord& resource)
{
    const ORBTable ingredients = resource.database().findTable(ptnMixResLMMDetail);
    return ingredients && ingredients.locate(pfnResID, resource.id());
}
