#include "UnpackedFile.h"

#include "FileKinds.h"
#include "FileOperationHook.h"
#include "VELBidDataProvider.h"
#include "VELJobDataProvider.h"

std::unique_ptr<IVELDataProvider> unpackFile(const QString& file, const QString& password)
{
    std::unique_ptr<IVELDataProvider> provider;
    if (readArchiveInfo(file, password).isProject)
        provider = std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen);
    else
        provider = std::make_unique<VELJobDataProvider>(QString(), /*readOnly*/ true, singleUnitID);
    provider->setPassWord(password);
    if (!provider->loadFromFile(file))
        throwFileError(FileOperation::Read, file, QStringLiteral("there is no such file"));
    return provider;
}

void requirePricedName(const QString& file)
{
    if (!SUDFileUtils::isYSFile(file))
        throwFileError(FileOperation::Write, file, QStringLiteral("a priced file's name ends in .vel5 or .vel4"));
}
