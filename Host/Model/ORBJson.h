#pragma once

#include "JsonWriter.h"
#include "ORBModel.h"

#include <QJsonObject>

/// The JSON form of a model's rows: database → table's full name → rows in order. Docs/Formats.md describes it.

/// Every table, with calculated fields and without nulls. An expression or formula that cannot be evaluated throws
/// ORBException.
QJsonObject modelToJson(const ORBModel& model);
/// The same text as that object's, written a row at a time as the value that `writer` stands at.
void writeModelJson(const ORBModel& model, JsonWriter& writer);

/// Pours rows into a model that has their tables. A listed table's rows replace those that it had, while a property
/// table's one row is updated. A row without its key gets a new id, and a field that is left out keeps its default.
/// Calculated fields are ignored.
///
/// Anything unknown, of the wrong type or malformed throws ORBException naming table, row and field, and leaves the
/// rows of the model as they were.
void pourJson(const ORBModel& model, const QJsonObject& databases);

/// The same from JSON text in UTF-8.
void pourJsonText(const ORBModel& model, const QByteArray& json);
