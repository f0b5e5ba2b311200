#pragma once

/// A project file as JSON: path in the archive → a model in its JSON form (ORBJson.h), or any other file as a string.
/// Docs/Formats.md has the details. Every failure throws MIRException, naming the file and the cause.

#include <QJsonObject>

#include <functional>

/// The whole of it in memory, which suits small files.
QJsonObject dumpFile(const QString& file, const QString& password = {});
/// The same as indented UTF-8 that ends in a line break, with every character escaped that could steer a terminal. It
/// goes to `sink` in pieces of about a megabyte, a model's rows as they are converted, so that memory holds no more
/// than one entry and its model: any file that this program writes can be printed, whatever the size of its JSON form.
/// A failure may come after some pieces.
void writeDump(const QString& file, const QString& password, const std::function<void(const QByteArray&)>& sink);
/// The pieces joined.
QByteArray dumpFileText(const QString& file, const QString& password = {});

/// The inverse for priced files: pours each model's rows into its shipped template, and replaces `file` atomically.
/// What the readers would refuse or misprice (a formula that fails, nodes that are not one tree, a node without its
/// file) is refused before anything is written, naming `source`, the JSON file of the entries, or else `file`.
void packJson(const QJsonObject& entries, const QString& file, const QString& password = {},
              const QString& source = {});
/// A larger JSON file is refused before it is read: its document in memory takes some three times its size.
constexpr qint64 largestPackedJson = qint64(512) << 20;
void packFile(const QString& jsonFile, const QString& file, const QString& password = {});
