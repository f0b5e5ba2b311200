#pragma once

/// Text from a file on its way to a terminal.

#include <QString>

/// The text with a space for each character that could steer a terminal, line breaks included. Error messages quote
/// from files, and need it too.
QString printable(const QString& text);

/// JSON text of the same meaning, in whose strings those characters are escaped.
QByteArray printableJson(const QByteArray& json);

/// The columns that printable text takes on a terminal: two for a Chinese character, none for a combining mark.
int displayWidth(const QString& text);
