#include "Dump.h"

#include "DataFolder.h"
#include "JsonText.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "NodeTree.h"
#include "ORBFile.h"
#include "ORBJson.h"
#include "PricedTemplates.h"
#include "ScratchFile.h"
#include "TerminalText.h"
#include "UnpackedFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString bytesKey = QStringLiteral("base64");

/// The kind of node that a model file of this name belongs to; nothing for the function data and any other file.
std::optional<NodeType> nodeOfFile(const QString& name)
{
    if (name == CBidFile)
        return NodeType::Root;
    if (name == CSingleVELFileName)
        return NodeType::Unit;
    static const QRegularExpression digits("[0-9]+");
    return findUnitFileType(name, digits.match(name).captured().toInt());
}

bool isModelFile(const QString& path)
{
    const QString name = extractFileName(path);
    return name == CFuncDataFile || nodeOfFile(name);
}

QJsonValue entryToJson(const QString& path, const QByteArray& content)
{
    if (isModelFile(path))
        return modelToJson(decodeModel(content));
    if (const QString text = QString::fromUtf8(content); text.toUtf8() == content)
        return text;
    return QJsonObject{{bytesKey, QString::fromLatin1(content.toBase64())}};
}

/// A member by its name in any case, as pouring finds it.
QJsonValue memberOf(const QJsonValue& object, const QString& name)
{
    const QJsonObject members = object.toObject();
    for (auto member = members.begin(); member != members.end(); ++member) {
        if (sameText(member.key(), name))
            return member.value();
    }
    return QJsonValue::Undefined;
}

/// The options decide on the template, so the two that tell are poured first, into a model of their own.
Template templateFor(const QString& path, const QJsonObject& databases)
{
    const std::optional<NodeType> node = nodeOfFile(extractFileName(path));
    if (!node)
        return Template::FuncData;
    const QJsonValue rows = memberOf(memberOf(databases, dbnBusinessDB), ptnOption);
    const QJsonValue options = rows.isArray() ? rows[0] : rows;
    QJsonObject telling;
    for (const QString& field : {pfnJobTplName, pfnEstiType})
        telling.insert(field, memberOf(options, field));

    const ORBModel probe = loadPricedTemplate(Template::BillUnit);
    pourJson(probe, {{dbnBusinessDB, QJsonObject{{ptnOption, telling}}}});
    return templateOf(probe, *node);
}

QByteArray packModel(const QString& path, const QJsonValue& value)
{
    if (!value.isObject())
        throw VELException(QStringLiteral("the JSON form of a model is an object"));
    if (!memberOf(value, dbnAuditingDB).isUndefined())
        throw VELException(QStringLiteral("it is an audit's model, and only priced files can be packed"));
    const ORBModel model = loadPricedTemplate(templateFor(path, value.toObject()));
    pourJson(model, value.toObject());
    // What the readers would refuse, or misprice, is refused before anything is written.
    evaluateEveryField(model);
    if (nodeOfFile(extractFileName(path)) == NodeType::Root)
        checkNodeTree(model);
    return encodeModel(model);
}

QByteArray entryFromJson(const QString& path, const QJsonValue& value)
{
    if (isModelFile(path))
        return packModel(path, value);
    if (value.isString())
        return value.toString().toUtf8();
    const auto bytes =
        QByteArray::fromBase64Encoding(value[bytesKey].toString().toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    if (!value[bytesKey].isString() || !bytes)
        throw VELException(QStringLiteral("a text, or an object with \"%1\", is expected").arg(bytesKey));
    return *bytes;
}

/// Runs a step of `operation` on `file`; a failure then concerns the file and the entry.
template <class Step>
void forEntry(FileOperation operation, const QString& file, const QString& path, Step step)
{
    FailureContext::concerning({.file = file, .operation = operation, .entry = path}, step);
}

/// Runs `convert` on every entry of `file`, in the order of their names as a JSON object keeps its members. Only one
/// entry is held at a time.
template <class Convert>
void forEachEntry(const QString& file, const QString& password, Convert convert)
{
    const MIRZipFile archive(file, password);
    QStringList paths = archive.entryNames();
    std::sort(paths.begin(), paths.end());
    for (const QString& path : paths) {
        forEntry(FileOperation::Read, file, path, [&] {
            try {
                convert(path, path.endsWith('/') ? QByteArray() : archive.readEntry(path));
            } catch (const std::bad_alloc&) { // as Qt throws for a text of more than 2 GiB
                throw MIRException(QStringLiteral("its JSON form is too large to print"));
            }
        });
    }
}

} // namespace

QJsonObject dumpFile(const QString& file, const QString& password)
{
    QJsonObject entries;
    forEachEntry(file, password, [&](const QString& path, const QByteArray& content) {
        entries.insert(path, entryToJson(path, content));
    });
    return entries;
}

void writeDump(const QString& file, const QString& password, const std::function<void(const QByteArray&)>& sink)
{
    JsonWriter writer([&](const QByteArray& json) { sink(printableJson(json)); });
    writer.beginObject();
    forEachEntry(file, password, [&](const QString& path, const QByteArray& content) {
        if (!isModelFile(path)) {
            writer.key(path);
            writer.value(entryToJson(path, content));
            return;
        }
        const ORBModel model = decodeModel(content);
        writer.key(path);
        writeModelJson(model, writer);
    });
    writer.end();
    writer.finish();
}

QByteArray dumpFileText(const QString& file, const QString& password)
{
    QByteArray text;
    writeDump(file, password, [&](const QByteArray& json) { text += json; });
    return text;
}

/// A trial archive that does not open again cannot be written as the target.
[[noreturn]] void failOnTarget(const MIRException& failure, const QString& file)
{
    FailureSubject subject = failure.subject();
    subject.file = file;
    subject.operation = FileOperation::Write;
    subject.temporaryFolder.clear();
    subject.untouchedFile.clear();
    throw MIRException(subject, QStringLiteral("it would not open as a priced file: ") + failure.cause());
}

/// What generate refuses a priced project for lacking: a node's file, the list of files, or any unit; and for holding a
/// submitted-side copy.
void requireWholeProject(const IVELDataProvider& opened, const QString& culprit)
{
    KAVUtils::refusePlantedCopy(opened, culprit);
    if (const auto* project = dynamic_cast<const IVELBidDataProvider*>(&opened)) {
        KAVUtils::requireNodeFiles(*project, culprit, KAVUtils::NodeEntry::Required);
        KAVUtils::requireUnitFiles(*project, culprit);
    }
}

void packJson(const QJsonObject& entries, const QString& file, const QString& password, const QString& source)
{
    requirePricedName(file);
    // What the entries hold or lack is mended in the JSON file; without one it stays the target's.
    const QString& culprit = source.isEmpty() ? file : source;
    const FileOperation operation = source.isEmpty() ? FileOperation::Write : FileOperation::Read;
    MIRZipFile archive;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // The archive would keep the name up to the character, as another entry.
        if (entry.key().contains(QChar(0))) {
            throwFileError(operation, culprit,
                           QStringLiteral("the entry name $[\"%1\"] holds a null character")
                               .arg(QString(entry.key()).replace(QChar(0), QLatin1String("\\u0000"))));
        }
        forEntry(operation, culprit, entry.key(),
                 [&] { archive.addData(entry.key(), entryFromJson(entry.key(), entry.value())); });
    }

    // The target is replaced only by an archive that has been seen to open, and that generate would take.
    const ScratchFile trial(FileOperation::Write, file);
    archive.saveToFile(trial.path(), password);
    std::unique_ptr<IVELDataProvider> opened;
    try {
        opened = unpackFile(trial.path(), password);
        if (opened->isAudit())
            throw VELException(QStringLiteral("its overview calls it an audit"));
    } catch (const MIRException& failure) {
        failOnTarget(failure, file);
    }
    requireWholeProject(*opened, culprit);
    copyFile(trial.path(), file);
}

void packFile(const QString& jsonFile, const QString& file, const QString& password)
{
    if (const qint64 size = QFileInfo(jsonFile).size(); size > largestPackedJson) {
        throwFileError(FileOperation::Read, jsonFile,
                       QStringLiteral("it holds %1, and pack reads a JSON file of at most %2")
                           .arg(dataSizeText(size), dataSizeText(largestPackedJson)));
    }
    QJsonParseError error{};
    const QByteArray text = readFile(jsonFile);
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        throwFileError(FileOperation::Read, jsonFile,
                       QStringLiteral("malformed JSON at byte %1: %2").arg(error.offset).arg(error.errorString()));
    }
    if (!document.isObject())
        throwFileError(FileOperation::Read, jsonFile, QStringLiteral("an object of paths is expected"));
    // Of a key given twice only one would be packed: an entry, a row or a field would go without a word.
    if (const std::optional<RepeatedJsonKey> repeated = findRepeatedKey(text)) {
        throwFileError(
            FileOperation::Read, jsonFile,
            QStringLiteral("the key \"%1\" is given twice in %2").arg(repeated->key, repeated->objectPath()));
    }
    packJson(document.object(), file, password, jsonFile);
}
