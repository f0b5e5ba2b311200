/*
 * Makes project files for the tests, runs the program on them and turns files into texts that can
 * be compared. comparableContent() walks the dumped archive down to its tables and gives a line
 * for each row, led by its place. costaudit() waits for a program that start() has launched in the
 * test's folder, with an environment cut down to what the test allows.
 */
#include "Road.h"

#include "Dump.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

/// The rows of a table as texts, without what two runs may differ in: GUIDs and, where the merge of a unit adds the
/// rows, their ids and their order. Of a node's list of such ids the length remains.
QStringList comparableRows(const QString& table, const QJsonArray& rows)
{
    const QString mergeKey = table == ptnReport ? pfnReportID : table == ptnIndexInfoDetail ? pfnID : QString();
    QStringList texts;
    for (const QJsonValue& value : rows) {
        QJsonObject row = value.toObject();
        row.remove(pfnGUID);
        row.remove(mergeKey);
        // "4,7,9" becomes 3. split() gives one part for an empty text too, so a list without ids
        // counts as 1.
        if (row.contains(pfnReportIDs))
            row[pfnReportIDs] = row[pfnReportIDs].toString().split(',').size();
        texts.append(QJsonDocument(row).toJson(QJsonDocument::Compact));
    }
    if (!mergeKey.isEmpty())
        texts.sort();
    return texts;
}

QStringList comparableLines(const QJsonValue& value, const QString& place = {})
{
    if (value.isString())
        return {place + value.toString()};
    QStringList lines;
    const QJsonObject parts = value.toObject();
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        const QString inner = place + part.key() + ": ";
        // An array holds the rows of a table and its key is the table's name, by which
        // comparableRows() chooses what to leave out.
        if (part->isArray())
            lines += comparableRows(part.key(), part->toArray()).replaceInStrings(QRegExp("^"), inner);
        else
            lines += comparableLines(*part, inner);
    }
    return lines;
}

} // namespace

QStringList comparableContent(const QString& file)
{
    return comparableLines(dumpFile(file));
}

void expectSubmittedCopy(const QString& priced, const QString& audit)
{
    const QJsonObject pricedFiles = dumpFile(priced);
    const QJsonObject auditFiles = dumpFile(audit);
    for (const QString& name : pricedFiles.keys().filter(CVELFilesFolderName))
        EXPECT_TRUE(auditFiles["ORBFiles/EditorSHFile/" + name] == pricedFiles[name]) << name;
}

QString Road::sample(const SampleOptions& options, const QString& name) const
{
    writeSample(path(name), options, m_setup.password);
    return path(name);
}

QString Road::readAndWrite(const QString& file, const QString& name, KAVTransData process) const
{
    const HostSession session(m_setup, file);
    session.write(session.read(process), path(name));
    return path(name);
}

void Road::start(QProcess& program, const QStringList& arguments, const QStringList& environment,
                 const QStringList& launcher) const
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "COSTAUDIT_PASSWORD"}) {
        // Only a bare NAME keeps the inherited variable. With "NAME=value" it is removed here and
        // set anew below.
        if (!environment.contains(QLatin1String(name)))
            variables.remove(name);
    }
    // Set before the caller's variables, so that one of them may replace it.
    variables.insert("LC_ALL", "C");
    for (const QString& variable : environment) {
        // Cuts at the first '=' only: "A=b=c" sets A to "b=c".
        if (variable.contains('='))
            variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    }

    program.setProcessEnvironment(variables);
    program.setWorkingDirectory(m_folder.path());
    if (launcher.isEmpty())
        return program.start(COSTAUDIT_PROGRAM, arguments);
    program.start(launcher.first(), launcher.mid(1) + QStringList{COSTAUDIT_PROGRAM} + arguments);
}

Outcome Road::costaudit(const QStringList& arguments, const QStringList& environment) const
{
    QProcess program;
    start(program, arguments, environment);
    // Waits without a time limit. A program that did not start gives -1, as a crashed one does.
    const bool hasExited = program.waitForFinished(-1) && program.exitStatus() == QProcess::NormalExit;
    return {hasExited ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}
