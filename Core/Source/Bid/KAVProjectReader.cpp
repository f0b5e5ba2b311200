/*
 * Helpers for the readers of projects and units: they join a read's messages into one text, delete
 * session files and refuse an audit without submitted values.
 */
#include "KAVProjectReader.h"

#include "KAVUtils.h"
#include "MIRFiles.h"
#include "Vocabulary.h"

#include <algorithm>

QString formatOpenMessages(const QStringList& messages)
{
    // No message gives an empty text and a single one passes unnumbered; "a" and "b" become "@@1.
    // a<br/>2. b".
    if (messages.size() <= 1)
        return messages.value(0);
    QStringList lines;
    for (const QString& message : messages)
        lines.append(QStringLiteral("%1. %2").arg(lines.size() + 1).arg(message));
    return QStringLiteral("@@") + lines.join(QStringLiteral("<br/>"));
}

void deleteSessionFiles(const IVELDataProvider& provider)
{
    KAVUtils::deleteLogFile(provider.getORBFilesPath());
    KAVUtils::deleteGridSettingStatusFile(provider.getORBFilesPath());
}

void refuseModelWithoutSubmittedSide(const ORBModel& model, const QString& file, const QString& modelFile)
{
    if (KAVUtils::hasSubmittedSide(model))
        return;
    throwFileError(FileOperation::Read, file,
                   QStringLiteral("it is no audit: %1 holds no submitted values")
                       .arg(FailureContext::contentOf(FileOperation::Read, modelFile).entry));
}
