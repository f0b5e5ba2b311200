#include "KAVProjectReader.h"

#include "KAVUtils.h"

QString formatOpenMessages(const QStringList& messages)
{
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
