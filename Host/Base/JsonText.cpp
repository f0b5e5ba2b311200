/*
 * Walks a JSON text character by character, without parsing it into a tree, until an object names
 * a member twice. The scanner keeps a stack with one level for each open container, holding the
 * step now being read and, for an object, the names met so far. A string is taken for a name when
 * the top level expects one; on a repeat, the steps of the outer levels become the path to the
 * object. A closing bracket pops the stack without being matched to its opening one, so the text
 * must be well-formed.
 */
#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_set>

namespace {

/// The names of one object's members. Most objects have a few, which a list finds faster than a hash.
class MemberNames
{
public:
    /// False when the object has the name already.
    bool insert(std::string_view name)
    {
        if (!m_many.empty())
            return m_many.insert(name).second;
        if (std::find(m_few.begin(), m_few.end(), name) != m_few.end())
            return false;
        m_few.push_back(name);
        // The 17th distinct name copies the whole list into the hash; from then on the list no
        // longer grows and the hash alone answers.
        if (m_few.size() > fewest)
            m_many.insert(m_few.begin(), m_few.end());
        return true;
    }

private:
    static constexpr std::size_t fewest = 16;
    // Views, not copies: they point into the scanned text or into the scanner's unescaped names,
    // which must outlive them.
    std::vector<std::string_view> m_few;
    std::unordered_set<std::string_view> m_many;
};

struct Level
{
    bool isObject = false;
    // Set by "{" and by each comma of the object, and cleared once the name is read, so that a
    // string value after the colon is not taken for a name.
    bool expectsName = false;
    JsonStep step;
    MemberNames names;
};

class Scanner
{
public:
    explicit Scanner(const QByteArray& json) : m_text(json.constData(), std::size_t(json.size())) {}

    std::optional<RepeatedJsonKey> run()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                if (auto repeated = takeString())
                    return repeated;
            } else if (c == '{' || c == '[') {
                m_levels.push_back({c == '{', c == '{', {}, {}});
                if (c == '[')
                    m_levels.back().step.index = 0;
            } else if (c == '}' || c == ']') {
                m_levels.pop_back();
            } else if (c == ',' && !m_levels.empty()) {
                Level& level = m_levels.back();
                // In [10, 20, 30] the index starts at 0 and two commas bring it to 2 for the 30.
                // Commas inside strings do not get here, as takeString has passed over them.
                level.isObject ? void(level.expectsName = true) : void(++level.step.index);
            }
        }
        return std::nullopt;
    }

private:
    /// Reads a string whose opening quote is behind; a member's name is checked against its object's others.
    std::optional<RepeatedJsonKey> takeString()
    {
        const std::size_t start = m_at;
        bool isEscaped = false;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            if (m_text[m_at] == '\\') {
                isEscaped = true;
                ++m_at;
            }
            ++m_at;
        }
        std::string_view name = m_text.substr(start, m_at - start);
        ++m_at;
        if (m_levels.empty() || !m_levels.back().expectsName)
            return std::nullopt;
        Level& level = m_levels.back();
        level.expectsName = false;
        if (isEscaped)
            name = unescaped(name);
        // Stored before the check, because the path to a repeat found deeper down needs this step
        // too.
        level.step.key = QString::fromUtf8(name.data(), int(name.size()));
        if (level.names.insert(name))
            return std::nullopt;
        RepeatedJsonKey repeated{level.step.key, {}};
        // Stops before the last level, which is the object itself. For {"a":[{"b":1,"b":2}]} the
        // key is b and the steps are a and 0, which read as $["a"][0].
        for (std::size_t outer = 0; outer + 1 < m_levels.size(); ++outer)
            repeated.object.push_back(m_levels[outer].step);
        return repeated;
    }

    std::string_view unescaped(std::string_view raw)
    {
        // Reaches one character back and one beyond to take in the quotes, so `raw` must be a view
        // of a string's inside in m_text. Qt then parses an array of that one string.
        const QByteArray array = '[' + QByteArray(raw.data() - 1, int(raw.size()) + 2) + ']';
        // A deque leaves its elements in place when it grows; in a vector, a short string would
        // move and the views kept of it would dangle.
        m_unescaped.push_back(QJsonDocument::fromJson(array).array().at(0).toString().toStdString());
        return m_unescaped.back();
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::vector<Level> m_levels;
    std::deque<std::string> m_unescaped; ///< where the unescaped names live while they are compared
};

} // namespace

QString RepeatedJsonKey::objectPath() const
{
    QString path = QStringLiteral("$");
    for (const JsonStep& step : object) {
        if (step.index >= 0)
            path += u'[' + QString::number(step.index) + u']';
        else
            path += QStringLiteral("[\"%1\"]").arg(step.key);
    }
    return path;
}

std::optional<RepeatedJsonKey> findRepeatedKey(const QByteArray& json)
{
    // The scanner only views the bytes of `json`, while the result holds strings of its own and
    // may outlive them.
    return Scanner(json).run();
}
