#pragma once

/// A project file as JSON: path in the archive → a model in its JSON form (ORBJson.h), or any other file as a string.
/// Docs/Formats.md has the details. Every failure throws MIRException, naming the file and the cause.

#include <QJsonObject>

/// The JSON form of a model is up to eight times the size of its content, which its file states, and it is held whole.
/// So a file whose entries hold more than this, its models reckoned by their content, is refused before any is
/// converted. Models compress well: the file of a unit may be a hundredth of its content.
constexpr quint64 largestDumpedFile = quint64(32) << 20;

QJsonObject dumpFile(const QString& file, const QString& password = {});
/// The same as indented UTF-8 that ends in a line break, with every character escaped that could steer a terminal.
QByteArray dumpFileText(const QString& file, const QString& password = {});

/// The inverse for priced files: pours each model's rows into its shipped template, and replaces `file` atomically.
/// What the readers would refuse or misprice (a formula that fails, nodes that are not one tree) is refused before
/// anything is written.
void packJson(const QJsonObject& entries, const QString& file, const QString& password = {});
/// The JSON that dump prints holds at most some 256 MiB, eight times its bound; a file twice as large is read, and a
/// larger one refused before it is: its document in memory takes some three times its size.
constexpr qint64 largestPackedJson = qint64(512) << 20;
void packFile(const QString& jsonFile, const QString& file, const QString& password = {});
