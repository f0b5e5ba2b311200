/*
 * Makes text from files fit for a terminal and measures the columns it takes. Both cleaners share
 * one test for steering characters: printable puts spaces in their place, while printableJson
 * escapes them so that the JSON keeps its meaning.
 */
#include "TerminalText.h"

#include <QVector>

#include <algorithm>

namespace {

bool steersTerminal(uint character)
{
    const QChar::Category category = QChar::category(character);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

/// Qt does not know the East Asian widths, and the C library's answer depends on the locale.
int widthOf(uint character)
{
    static constexpr std::pair<uint, uint> wide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},  {0xFE10, 0xFE6F},
        {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};
    const QChar::Category category = QChar::category(character);
    // Marks are tested before the ranges, because some lie inside a wide one, such as U+3099.
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
        return 0;
    const auto holdsIt = [&](const auto& range) { return range.first <= character && character <= range.second; };
    return std::ranges::any_of(wide, holdsIt) ? 2 : 1;
}

} // namespace

QString printable(const QString& text)
{
    // Works on whole code points, so that a character beyond U+FFFF is judged as one and not as
    // two surrogates.
    QVector<uint> characters = text.toUcs4();
    std::ranges::replace_if(characters, steersTerminal, uint(' '));
    QString result;
    for (const uint character : characters) {
        if (QChar::requiresSurrogates(character))
            result.append(QChar(QChar::highSurrogate(character))).append(QChar(QChar::lowSurrogate(character)));
        else
            result.append(QChar(character));
    }
    return result;
}

QByteArray printableJson(const QByteArray& json)
{
    // JSON escapes the controls below the space itself, so only what lies above "~" is looked at.
    const auto isPlain = [](char byte) { return static_cast<uchar>(byte) <= '~'; };
    QByteArray result;
    result.reserve(json.size());
    // Goes by turns through plain bytes and runs of others. UTF-8 uses no plain byte within a
    // longer character, so a run never splits one.
    for (const char* plain = json.begin(); plain != json.end();) {
        const char* other = std::find_if_not(plain, json.end(), isPlain);
        result.append(plain, static_cast<int>(other - plain));
        plain = std::find_if(other, json.end(), isPlain);
        const QByteArray run(other, static_cast<int>(plain - other));
        const QString text = QString::fromUtf8("-" + run).mid(1); // a leading U+FEFF would be dropped
        if (std::ranges::none_of(text.toUcs4(), steersTerminal)) {
            result.append(run);
            continue;
        }
        // The whole run is escaped, harmless neighbours included. Going by UTF-16 units gives a
        // character beyond U+FFFF the two escapes that JSON requires.
        for (const QChar unit : text)
            result.append("\\u" + QByteArray::number(unit.unicode(), 16).rightJustified(4, '0'));
    }
    return result;
}

int displayWidth(const QString& text)
{
    int width = 0;
    for (const uint character : text.toUcs4())
        width += widthOf(character);
    return width;
}
