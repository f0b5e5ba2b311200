/*
 * Applies a JSON array of edit commands, in order, to an open audit. The constructor parses the
 * file and refuses repeated keys before anything is edited; runOn then wraps each element in a
 * short-lived Entry, which picks its handler by the command name. A handler finds its rows by
 * table name and ID, and passes them on with the service of the project or of a unit. The entries
 * share one session, so each works on the models as earlier ones left them, and nothing here saves
 * the result.
 */
#include "EditScript.h"

#include "Exceptions.h"
#include "FileOperationHook.h"
#include "JsonText.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "VELBidResourceService.h"
#include "VELEditCommands.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

[[noreturn]] void fail(const char* text, const QString& name)
{
    throw MIRException(QString::fromLatin1(text).arg(FailureContext::excerpt(name)));
}

/// An entry of the file of commands, numbered from 1.
FailureSubject entryOf(const QString& file, int number)
{
    return {.file = file, .entry = QStringLiteral("entry %1").arg(number)};
}

int toID(const QJsonValue& value, const QString& key)
{
    // toInt gives 0 for a fraction or a number beyond int, so the comparison refuses both: 2.5 is
    // compared with 0, and so is 3000000000. A plain 0 passes.
    if (!value.isDouble() || value.toDouble() != value.toInt())
        fail("\"%1\" needs a whole number", key);
    return value.toInt();
}

/// The tables of a full name: one of the business database, or the nested one of every owner.
std::vector<ORBTable> tablesNamed(const ORBModel& model, const QString& name)
{
    if (const ORBTable table = findBusinessTable(model, name))
        return {table};
    // A nested table has one instance per owner row, so its full name is looked for in the field
    // schemas of the top tables, and the first field that matches decides.
    for (const ORBTable& owners : model[0].tables()) {
        for (const ORBFieldSchema& field : owners.tableSchema()) {
            if (!field.nestedTableSchema || !sameText(field.nestedTableSchema->fullName(), name))
                continue;
            // Stays empty when the owning table has no rows; the name still counts as known, and
            // row() reports the missing row.
            std::vector<ORBTable> nested;
            for (const ORBRecord& owner : owners)
                nested.push_back(owner.asTable(field.name));
            return nested;
        }
    }
    fail("there is no table \"%1\"", name);
}

class Entry
{
public:
    Entry(QJsonObject values, EditSession& session) : m_values(std::move(values)), m_session(session) {}

    void run() const
    {
        struct Kind
        {
            void (Entry::*run)() const;
            QStringList keys;
        };
        // The keys that a command takes besides unit, command and table. They are permitted, not
        // required: a missing one fails when its handler asks for it.
        static const QMap<QString, Kind> kinds{{"delete", {&Entry::runDelete, {"ids"}}},
                                               {"set", {&Entry::runSet, {"id", "field", "value"}}},
                                               {"replace", {&Entry::runReplace, {"id", "with"}}}};
        const auto kind = kinds.find(text("command"));
        if (kind == kinds.end())
            fail("there is no command \"%1\"", text("command"));
        // A misspelt "unit" would otherwise send the command to the project.
        for (const QString& key : m_values.keys()) {
            if (!(QStringList{"unit", "command", "table"} + kind->keys).contains(key))
                fail("the key \"%1\" is unknown", key);
        }
        (this->*kind->run)();
    }

private:
    void runDelete() const
    {
        const ORBRecordList rows;
        if (!m_values["ids"].isArray())
            fail("\"%1\" needs an array", "ids");
        // Every ID is resolved before deleteRows is called, so one unknown ID fails the entry with
        // none of its rows deleted.
        for (const QJsonValue id : m_values["ids"].toArray())
            rows.add(row(toID(id, "ids")));
        // An empty array resolves no row and so never looks at the table; this call, whose result
        // is dropped, still refuses an unknown name.
        tablesNamed(model(), text("table"));
        VELEditCommands::deleteRows(service(), rows);
    }

    void runSet() const
    {
        const QJsonValue json = m_values["value"];
        if (json.isUndefined() || json.isArray() || json.isObject())
            fail("\"%1\" needs a text, a number, a flag or null", "value");
        const QVariant value = json.isNull() ? QVariant() : json.toVariant();
        const ORBRecord target = row(id("id"));
        // Values of the project's own resource table go through its resource service instead of
        // setValue, so checkSettable is called here first.
        if (isOnProject() && target.table().isSelfName(ptnResource)) {
            VELEditCommands::checkSettable(target, text("field"));
            m_session.project()->getBidResourceService()->setResourceValue(target.id(), text("field"), value);
        } else {
            VELEditCommands::setValue(service(), target, text("field"), value);
        }
    }

    void runReplace() const
    {
        // On a project this fails without a unit key, since the session then has no single unit to
        // give.
        IVELJobService& job = unit();
        const ORBRecord target = row(id("id"));
        VELEditCommands::replaceRow(job, target, row(id("with")));
    }

    QString text(const QString& key) const
    {
        if (!m_values[key].isString())
            fail("\"%1\" needs a text", key);
        return m_values[key].toString();
    }

    int id(const QString& key) const { return toID(m_values[key], key); }
    // The mere presence of a unit key turns the command away from the project; a null there then
    // fails in toID.
    bool isOnProject() const { return m_session.project() && !m_values.contains("unit"); }
    IVELJobService& unit() const
    {
        return m_session.unit(m_values.contains("unit") ? std::optional(id("unit")) : std::nullopt);
    }
    IVELService& service() const { return isOnProject() ? static_cast<IVELService&>(*m_session.project()) : unit(); }
    ORBModel model() const { return isOnProject() ? m_session.project()->getProjModel() : unit().getProjModel(); }

    ORBRecord row(int rowID) const
    {
        for (const ORBTable& table : tablesNamed(model(), text("table"))) {
            if (ORBRecord found = table.findByID(rowID))
                return found;
        }
        throw MIRException(QStringLiteral("%1 has no row %2").arg(text("table"), intToStr(rowID)));
    }

    QJsonObject m_values;
    EditSession& m_session;
};

} // namespace

EditScript::EditScript(QString file) : m_file(std::move(file))
{
    QJsonParseError error{};
    const QByteArray text = readFile(m_file);
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (document.isNull())
        throwFileError(FileOperation::Read, m_file, error.errorString() + " at byte " + intToStr(error.offset));
    if (!document.isArray())
        throwFileError(FileOperation::Read, m_file, QStringLiteral("it is no array of commands"));
    // Of a key given twice only one would count, and the command would go where the file does not wholly say.
    if (const std::optional<RepeatedJsonKey> repeated = findRepeatedKey(text)) {
        // The array check above ensures that the outermost step is an array index. It counts from
        // 0: a key repeated in the third command has index 2 and is reported as entry 3.
        throw MIRException(entryOf(m_file, repeated->object.at(0).index + 1),
                           QStringLiteral("the key \"%1\" is given twice").arg(repeated->key));
    }
    m_entries = document.array();
}

void EditScript::runOn(EditSession& session) const
{
    for (int number = 1; const QJsonValue entry : m_entries) {
        // The file was read whole: what fails now is what the entry asks.
        FailureSubject refused = entryOf(m_file, number);
        refused.isRefusal = true;
        FailureContext::concerning(refused, [&] {
            if (!entry.isObject())
                throw MIRException(QStringLiteral("it is no object"));
            Entry(entry.toObject(), session).run();
        });
        ++number;
    }
}
