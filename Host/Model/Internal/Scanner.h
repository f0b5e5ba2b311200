#pragma once

#include "WYNData.h"

#include <optional>

namespace orb {

/// Reads the words and signs of an expression text. Each `take` consumes what it finds and the blanks after it.
class Scanner
{
public:
    explicit Scanner(const QString& text);

    bool atEnd() const { return m_position == m_text.size(); }
    bool takeSign(const char* sign);
    /// A whole word, in any case.
    bool takeKeyword(const char* keyword);
    /// A number, a quoted text, "true", "false" or "NULL".
    std::optional<WYNData> takeLiteral();

    void expectSign(const char* sign);
    /// A name of a field, function or table; the latter may have a namespace.
    QString expectName();
    [[noreturn]] void fail(const QString& cause) const;

private:
    char16_t at(int position) const { return position < m_text.size() ? m_text[position].unicode() : u'\0'; }
    int endOfName() const;
    int endOfDigits(int position) const;
    WYNData takeNumber();
    WYNData takeQuoted();
    void advanceTo(int position);

    const QString m_text;
    int m_position = 0;
};

} // namespace orb
