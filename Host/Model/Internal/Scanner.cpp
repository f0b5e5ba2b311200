/*
 * Cuts an expression text into signs, words and literals on demand, without a separate list of
 * tokens. The cursor rests on a non-blank character or at the end of the text, because each
 * successful step goes through `advanceTo`. A failed `take` of a sign or keyword leaves the cursor
 * alone, so callers can try one possibility after another.
 */
#include "Scanner.h"

#include "Exceptions.h"
#include "MIRStrings.h"

namespace orb {

namespace {

bool isDigit(char16_t letter)
{
    return letter >= u'0' && letter <= u'9';
}

bool startsName(char16_t letter)
{
    return letter == u'_' || QChar::isLetter(letter);
}

} // namespace

Scanner::Scanner(const QString& text) : m_text(text)
{
    advanceTo(0);
}

void Scanner::advanceTo(int position)
{
    // Past the end `at` gives a zero character, which is no blank, so the loop needs no check of
    // its own.
    for (m_position = position; QChar::isSpace(at(m_position));)
        ++m_position;
}

// Returns the cursor itself if no name starts there. A colon counts as part of a name but cannot
// begin one, so `Shop:Item` is a single word.
int Scanner::endOfName() const
{
    int end = m_position;
    if (!startsName(at(end)))
        return end;
    while (startsName(at(end)) || isDigit(at(end)) || at(end) == u':')
        ++end;
    return end;
}

int Scanner::endOfDigits(int position) const
{
    while (isDigit(at(position)))
        ++position;
    return position;
}

// Matches a prefix without looking at what follows: "<" also succeeds on "<=".
bool Scanner::takeSign(const char* sign)
{
    int end = m_position;
    for (; *sign; ++sign, ++end) {
        if (at(end) != static_cast<unsigned char>(*sign))
            return false;
    }
    advanceTo(end);
    return true;
}

bool Scanner::takeKeyword(const char* keyword)
{
    // The whole word is compared, so "in" does not match the start of `index`.
    const int end = endOfName();
    if (m_text.midRef(m_position, end - m_position).compare(QLatin1String(keyword), Qt::CaseInsensitive) != 0)
        return false;
    advanceTo(end);
    return true;
}

std::optional<WYNData> Scanner::takeLiteral()
{
    if (isDigit(at(m_position)) || (at(m_position) == u'.' && isDigit(at(m_position + 1))))
        return takeNumber();
    if (at(m_position) == u'\'')
        return takeQuoted();
    if (takeKeyword("true"))
        return WYNData(true);
    if (takeKeyword("false"))
        return WYNData(false);
    // A null literal is a filled optional that holds a null value, unlike the empty one below,
    // which means that no literal stands here.
    if (takeKeyword("null"))
        return WYNData();
    return std::nullopt;
}

WYNData Scanner::takeNumber()
{
    int end = endOfDigits(m_position);
    if (at(end) == u'.')
        end = endOfDigits(end + 1);
    if (at(end) == u'e' || at(end) == u'E') {
        const int exponent = end + (at(end + 1) == u'+' || at(end + 1) == u'-' ? 2 : 1);
        // An "e" without digits after it is left unread: `2e` gives 2 and leaves the cursor on the
        // "e".
        if (isDigit(at(exponent)))
            end = endOfDigits(exponent);
    }
    const auto number = parseNumber(QStringView(m_text).mid(m_position, end - m_position));
    if (!number)
        fail(QStringLiteral("the number is out of range"));
    advanceTo(end);
    return WYNData(*number);
}

WYNData Scanner::takeQuoted()
{
    QString text;
    for (int position = m_position + 1; position < m_text.size(); ++position) {
        // A quote followed by another stands for one quote, so `'it''s'` reads as `it's`. At a
        // closing quote, `position` has already moved past it.
        if (at(position) == u'\'' && at(++position) != u'\'') {
            advanceTo(position);
            return WYNData(text);
        }
        text += m_text[position];
    }
    fail(QStringLiteral("a text lacks its closing quote"));
}

void Scanner::expectSign(const char* sign)
{
    if (!takeSign(sign))
        fail(QStringLiteral("'%1' expected").arg(sign));
}

QString Scanner::expectName()
{
    const int end = endOfName();
    // The cursor has not moved yet, so the message points at the offending character.
    if (end == m_position)
        fail(QStringLiteral("a value or a name expected"));
    QString name = m_text.mid(m_position, end - m_position);
    advanceTo(end);
    return name;
}

void Scanner::fail(const QString& cause) const
{
    // The cause may name a part of the text, which may be as long as the text itself.
    using FailureContext::excerpt;
    // Filling all three places in one call keeps a "%2" inside the quoted text from being taken
    // for a place to fill. The position is counted from 1.
    throw ORBException(QStringLiteral("malformed expression \"%1\": %2 at position %3")
                           .arg(excerpt(m_text), excerpt(cause), intToStr(m_position + 1)));
}

} // namespace orb
