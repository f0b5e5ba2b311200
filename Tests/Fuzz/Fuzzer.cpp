#include "Fuzzer.h"

#include "DataFolder.h"
#include "MIRFiles.h"

void require(bool holds, const QString& promise)
{
    if (!holds)
        qFatal("broken: %s", qUtf8Printable(promise));
}

/// Writes the seeds into the folder that the first argument names. A file in its place is an input to replay.
extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv)
{
    VELInstallPathUtils::setDataPath(COSTAUDIT_DATA_DIR);
    const QString folder = *argc > 1 ? QString::fromLocal8Bit((*argv)[1]) : QString();
    if (folder.isEmpty() || folder.startsWith('-') || fileExists(folder))
        return 0;
    forceDirectories(folder);
    int number = 0;
    for (const QByteArray& seed : seeds())
        writeFileAtomically(folder + QStringLiteral("/seed-%1").arg(++number), seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)
{
    fuzz(QByteArray(data, static_cast<int>(size)));
    return 0;
}
