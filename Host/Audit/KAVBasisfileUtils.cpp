#include "KAVBasisfileUtils.h"

#include "MIRFiles.h"
#include "MIRIniFile.h"
#include "ProjectFiles.h"
#include "Vocabulary.h"

namespace {

const QString basisSection = QStringLiteral("Basis");
const QString ownKey = QStringLiteral("Own");

MIRIniFile configOf(const QString& filesPath)
{
    return MIRIniFile(includeTrailingPathDelimiter(filesPath) + configIniFileName);
}

} // namespace

QString KAVBasisfileUtils::getBasisFilePath(const QString& filesPath)
{
    return includeTrailingPathDelimiter(includeTrailingPathDelimiter(filesPath) + c_sSHBasisFile);
}

bool KAVBasisfileUtils::getOptionState(const QString& filesPath)
{
    return configOf(filesPath).readBool(basisSection, ownKey);
}

void KAVBasisfileUtils::setOption(const QString& filesPath, bool own)
{
    configOf(filesPath).writeBool(basisSection, ownKey, own);
}

bool KAVBasisfileUtils::isActionVisible(const QString& filesPath)
{
    return configOf(filesPath).readBool(basisSection, QStringLiteral("Visible"), true);
}

void KAVBasisfileUtils::clearBasisField(const ORBTable& table)
{
    const int field = table ? table.tableSchema().indexOf(pfnAuditingBasis) : -1;
    if (field < 0)
        return;
    for (const ORBRecord& row : table)
        row.setIsNull(field);
}

void KAVBasisfileUtils::deleteTempBasisFile(const QString& filesPath)
{
    deleteFile(includeTrailingPathDelimiter(filesPath) + QStringLiteral("Basis.tmp"));
}

void KAVBasisfileUtils::copyEditorBasis(const QString& workPath, const QString& editorFolder)
{
    if (const QString basis = getBasisFilePath(workPath); directoryExists(basis))
        VELFileUtils::copyDirectory(basis, editorFolder);
}
