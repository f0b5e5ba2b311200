#pragma once

#include "ORBModel.h"

#include <QByteArray>

/// The bytes of a model file, as Docs/Formats.md describes them. VELORBUtils.h loads and saves files.

/// Schemas, rows, order and id counters; equal models give equal bytes. A model that could not be read back, being
/// beyond the limits of the format, throws ORBException.
QByteArray encodeModel(const ORBModel& model);

/// A model in normal mode with no pending command. Any bytes may be given: those that are no sound model file throw
/// ORBException naming the cause. Expression texts are checked when they are evaluated, not here.
ORBModel decodeModel(const QByteArray& file);

namespace orb {

/// The same pair for the content of a file: what lies behind the header, the compression and the checksum.
QByteArray encodeContent(const ORBModel& model);
ORBModel decodeContent(const QByteArray& content);

/// Whether the file holds, byte for byte, a model that this process saved into it: such a model was encoded here from
/// a model in memory, so it reads back sound, and a save that checks the models it carries need not decode it again.
/// Any thread may ask.
bool holdsModelSavedHere(const QString& file);

} // namespace orb
