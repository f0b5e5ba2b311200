#pragma once

#include <QString>

enum class ArchiveKind { Project, Unit };

/// The one file of that kind which a fuzzer may fill.
QString archivePath(ArchiveKind kind);

/// Writes a small priced file there with the real writer. `archivePassword` is the one that fuzzArchive tries.
void writeSmallArchive(ArchiveKind kind, const QString& password = {});
inline const QString archivePassword = QStringLiteral("secret");

/// Reads that file and, unless it is refused, its entries and idents, and saves a copy, which must open in turn.
/// Nothing may be written outside the work folder, and nothing left behind.
void fuzzArchive(ArchiveKind kind);
