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
void packFile(const QString& jsonFile, const QString& file, const QString& password = {});
