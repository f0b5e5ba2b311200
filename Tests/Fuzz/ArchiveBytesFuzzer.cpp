// Any bytes, opened as a project and as a single unit.

#include "Archives.h"
#include "Fuzzer.h"
#include "MIRFiles.h"

QByteArrayList seeds()
{
    QByteArrayList archives;
    for (const ArchiveKind kind : {ArchiveKind::Project, ArchiveKind::Unit}) {
        // The unit seed carries the password that fuzzArchive tries and the project seed has none,
        // so both cases are covered.
        writeSmallArchive(kind, kind == ArchiveKind::Unit ? archivePassword : QString());
        archives.append(readFile(archivePath(kind)));
    }
    return archives;
}

void fuzz(const QByteArray& input)
{
    // The bytes do not tell their kind, so they are tried as both.
    for (const ArchiveKind kind : {ArchiveKind::Project, ArchiveKind::Unit}) {
        writeFileAtomically(archivePath(kind), input);
        fuzzArchive(kind);
    }
}
