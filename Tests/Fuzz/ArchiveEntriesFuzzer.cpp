// A sound zip archive with one entry added or replaced. An input is a letter, "u" for a single unit and any other for
// a project, the entry's name up to the end of the line, and then its content.

#include "Archives.h"
#include "Fuzzer.h"
#include "MIRFiles.h"
#include "MIRZipFile.h"

#include <zip.h>

namespace {

QByteArray makeArchive(ArchiveKind kind)
{
    writeSmallArchive(kind);
    return readFile(archivePath(kind));
}

/// Through libzip itself, since MIRZipFile would not write an unsafe name.
bool putEntry(const QString& file, const QByteArray& name, const QByteArray& content)
{
    zip_t* archive = zip_open(qUtf8Printable(file), 0, nullptr);
    require(archive != nullptr, "the sound archive opens");
    zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
    if (zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE) < 0)
        zip_source_free(source);
    else if (zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}

} // namespace

QByteArrayList seeds()
{
    QByteArrayList inputs{
        "p../outside\nx",
        "pORBFiles/EditorSHFile/Overview.ini\n[Project]\nKind=Project\n",
        "pORBFiles/SHBasisFile/图纸/\n",
        "pOverview.ini\n[Project]\nKind=Project\nVersion=0.9\nRegion=../x\nName=\"a\\x41\", b ;c\n",
        "uOverview.ini\n[Project]\nKind=Unit\nVersion=0.9\nFileType=Audit\n",
        "pORBFiles/"
        "Config.ini\n[%U56FE]\na\\b=@ByteArray(x)\nc=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\0\\x7)"
        "\n",
    };
    for (const ArchiveKind kind : {ArchiveKind::Project, ArchiveKind::Unit}) {
        writeSmallArchive(kind);
        const MIRZipFile archive(archivePath(kind));
        for (const QString& name : archive.entryNames().filter(".ini"))
            inputs.append((kind == ArchiveKind::Unit ? 'u' : 'p') + name.toUtf8() + '\n' + archive.readEntry(name));
    }
    return inputs;
}

void fuzz(const QByteArray& input)
{
    static const QByteArray project = makeArchive(ArchiveKind::Project);
    static const QByteArray unit = makeArchive(ArchiveKind::Unit);
    const int lineEnd = input.indexOf('\n');
    if (lineEnd < 1)
        return;
    const ArchiveKind kind = input.startsWith('u') ? ArchiveKind::Unit : ArchiveKind::Project;
    writeFileAtomically(archivePath(kind), kind == ArchiveKind::Unit ? unit : project);
    if (putEntry(archivePath(kind), input.mid(1, lineEnd - 1), input.mid(lineEnd + 1)))
        fuzzArchive(kind);
}
