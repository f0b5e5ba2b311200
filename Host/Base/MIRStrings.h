#pragma once

// Texts and numbers. Nothing here depends on the locale, and any thread may call.

#include <QString>
#include <QStringView>

#include <optional>

QString intToStr(qint64 value);

/// The shortest text that reads back to exactly `value`; zero of either sign is "0". Only magnitudes below 1e-9 or
/// from 1e21 on get an exponent.
QString floatToStr(double value);

/// A number of bytes as "512 MiB" or "2.2 GiB".
QString dataSizeText(quint64 bytes);

/// A size beyond a bound and the bound, as texts that show the excess: in bytes where the two would read alike, as
/// "1048577 bytes" and "1 MiB (1048576 bytes)".
struct SizeBeyond
{
    QString size;
    QString most;
};
SizeBeyond sizeBeyondText(quint64 size, quint64 most);

/// "True" and "False" when `useWords`, else "-1" and "0".
QString boolToStr(bool value, bool useWords = false);

/// The finite decimal number that the whole text spells, surrounding blanks aside. No group separators.
std::optional<double> parseNumber(QStringView text);
bool isNumeric(const QString& text);

/// Throw MIRException, naming the text, when it is no such number.
double strToFloat(const QString& text);
int strToInt(const QString& text);

double strToFloatDef(const QString& text, double defaultValue);
int strToIntDef(const QString& text, int defaultValue);
/// Reads "true" and "false" in any case, and numbers, of which zero alone is false.
bool strToBoolDef(const QString& text, bool defaultValue);

/// Whether the two differ by at most `epsilon`.
bool sameValue(double a, double b, double epsilon = 1e-12);
/// Whether the two agree to 12 significant digits, or to 12 decimals when they are below 1.
bool sameFloat(double a, double b);

/// Rounds to `digits` decimals (tens, hundreds... when negative), half away from zero on the decimal value: 1.005
/// gives 1.01 although its nearest double lies just below the half, and so does a product that should be 1.005.
double roundHalfAway(double value, int digits);

/// Equality ignoring case.
bool sameText(const QString& a, const QString& b);
/// Replaces every occurrence, case-sensitively. An empty `before` occurs nowhere.
QString stringReplace(const QString& text, const QString& before, const QString& after);
/// The text between quotes, with the quotes inside it doubled.
QString quotedStr(const QString& text, QChar quote = u'\'');

namespace VELStrUtils {

/// Whether `key` is one of the names in `names`, which are separated by commas, semicolons or bars.
bool inculdeByStrArray(const QString& key, const QString& names);

} // namespace VELStrUtils
