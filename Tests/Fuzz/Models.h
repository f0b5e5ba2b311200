#pragma once

#include "ORBModel.h"

/// A unit of one bill on the shipped audit template.
ORBModel makeSmallAudit();

/// The seeds of the model file, in the form that `encode` gives them.
QByteArrayList modelSeeds(QByteArray (*encode)(const ORBModel&));

/// Decodes the bytes and, unless they are refused, reads every value, deletes a row and encodes the model again.
void fuzzModel(ORBModel (*decode)(const QByteArray&), const QByteArray& bytes);
