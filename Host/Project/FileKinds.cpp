/*
 * Tells project files apart by the end of their name alone, without opening them. The combined
 * tests accept both generations of a kind, so "a.VEL4" passes `isYSFile`, while "a.vel5.bak"
 * passes none.
 */
#include "FileKinds.h"

bool VELFileExtUtils::isVEL5File(const QString& file)
{
    return file.endsWith(u".vel5", Qt::CaseInsensitive);
}

bool VELFileExtUtils::isVEL4File(const QString& file)
{
    return file.endsWith(u".vel4", Qt::CaseInsensitive);
}

bool VELFileExtUtils::isKAV5File(const QString& file)
{
    return file.endsWith(u".kav5", Qt::CaseInsensitive);
}

bool VELFileExtUtils::isKAV4File(const QString& file)
{
    return file.endsWith(u".kav4", Qt::CaseInsensitive);
}

bool SUDFileUtils::isYSFile(const QString& file)
{
    return VELFileExtUtils::isVEL5File(file) || VELFileExtUtils::isVEL4File(file);
}

bool SUDFileUtils::isSHFile(const QString& file)
{
    return VELFileExtUtils::isKAV5File(file) || VELFileExtUtils::isKAV4File(file);
}
