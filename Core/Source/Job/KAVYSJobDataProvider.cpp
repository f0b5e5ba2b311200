#include "KAVYSJobDataProvider.h"

#include "Bid/KAVYSBidDataProvider.h"
#include "KAVBasisfileUtils.h"
#include "MIRZipFile.h"
#include "Vocabulary.h"

void KAVYSJobDataProvider::stripBasisFiles(MIRZipFile& archive)
{
    if (!KAVBasisfileUtils::getOptionState(getORBFilesPath())) {
        for (int index = archive.count() - 1; index >= 0; --index) {
            if (archive.entryName(index).contains(c_sSHBasisFile))
                archive.deleteEntry(index);
        }
    }
    KAVBasisfileUtils::setOption(getORBFilesPath(), true);
}

void KAVYSJobDataProvider::saveToFile(const QString& target, const QString& overviewFile)
{
    prepareAuditForSaving(getORBFilesPath(), overviewFile);
    VELJobDataProvider::saveToFile(target, overviewFile);
}

VELDataProvider::ModelCheck KAVYSJobDataProvider::modelCheck(const QString& target) const
{
    return auditModelCheck(target, {getJobORBFile()});
}
