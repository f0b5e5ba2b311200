#include "VELProjectWriter.h"

#include "FileKinds.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "ProjectFiles.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

#include <QFileInfo>

namespace {

using Description = QMap<QString, QString>;

void saveModel(const ORBModel& model, const QString& file)
{
    if (!model)
        return;
    forceDirectories(QFileInfo(file).path());
    VELORBUtils::saveModelToFile(model, file);
}

template <class Provider>
Provider& required(Provider* provider, const QString& file)
{
    if (!provider)
        throwFileError(FileOperation::Write, file, QStringLiteral("nothing is open"));
    return *provider;
}

/// A project's sums can reach a figure that its readers refuse although every row of its units is sound, such as
/// when two units together reach the largest figure. Such a project is refused before anything is written, rather
/// than written as a file that cannot be opened.
void checkFigures(const ORBModel& bid, const IVELBidDataProvider& provider)
{
    FailureContext::concerning(FailureContext::contentOf(FileOperation::Write, provider.getBidFile()),
                               [&] { evaluateEveryField(bid); });
}

/// Saves the model when one is given, and returns the one that the work folder then holds.
ORBModel saveOrLoad(const ORBModel& model, const QString& file)
{
    saveModel(model, file);
    return model ? model : VELShareORBUtils::loadORBModel(file);
}

void writeArchive(const QString& file, IVELDataProvider& provider, const ORBModel& funcData,
                  const Description& description)
{
    // Read back as a priced file, an audit would get its audited values as its submitted ones.
    if (description.value(Overview::fileType) == Overview::auditType && SUDFileUtils::isYSFile(file))
        throwFileError(FileOperation::Write, file, QStringLiteral("an audit cannot have a priced file's extension"));
    saveModel(funcData, provider.getFuncDataFile());

    MIRIniFile overview(provider.getOverviewFile());
    VELIniFileUpdateLocker writeOnce(&overview);
    for (auto item = description.begin(); item != description.end(); ++item) {
        if (item->isEmpty())
            overview.deleteKey(Overview::project, item.key());
        else
            overview.writeString(Overview::project, item.key(), *item);
    }
    writeOnce.release();
    provider.saveToFile(file, overview.fileName());
}

} // namespace

void VELBidProjectWriter::write(const QString& file, IVELBidDataProvider* provider, const ORBModel& bid,
                                const ORBModel& funcData)
{
    const FailureContext::OutputScope writing(file);
    const ORBModel saved = saveOrLoad(bid, required(provider, file).getBidFile());
    checkFigures(saved, *provider);
    writeArchive(file, *provider, funcData,
                 {{Overview::name, getProjectDescription(saved)},
                  {Overview::fileType, getFileType(saved)},
                  {QStringLiteral("Comment"), getFileComment(saved)},
                  {QStringLiteral("TaxAdjust"), getTaxAdjust(saved)},
                  {QStringLiteral("TaxAdjustID"), getTaxAdjustID(saved)}});
    saveProjectFileLog(file);
    doAfterProjectWriterSaveToFile(file);
}

void VELBidProjectWriter::saveProjectFileLog(const QString& file)
{
    VELDebugLogUtils::getInstance()->log(QStringLiteral("saved ") + file);
}

QString VELBidProjectWriter::getProjectDescription(const ORBModel& bid) const
{
    return optionValue(bid, pfnProjectName).toString();
}

QString VELBidProjectWriter::getTaxAdjust(const ORBModel& bid) const
{
    return optionValue(bid, pfnAdjustFileNo).toString();
}

QString VELBidProjectWriter::getTaxAdjustID(const ORBModel& bid) const
{
    return optionValue(bid, pfnTaxAdjustID).toString();
}

void VELJobProjectWriter::write(const QString& file, IVELJobDataProvider* provider, const ORBModel& unit,
                                const ORBModel& funcData)
{
    const FailureContext::OutputScope writing(file);
    const ORBModel saved = saveOrLoad(unit, required(provider, file).getJobORBFile());
    writeArchive(file, *provider, funcData,
                 {{Overview::name, optionValue(saved, pfnProjectName).toString()},
                  {Overview::fileType, saved.find(dbnAuditingDB) ? Overview::auditType : Overview::pricedType}});
}
