#include "Road.h"

#include "Dump.h"

#include <QProcess>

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

Outcome Road::costaudit(const QStringList& arguments, const QStringList& environment) const
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "COSTAUDIT_PASSWORD"})
        variables.remove(name);
    variables.insert("LC_ALL", "C");
    for (const QString& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));

    QProcess program;
    program.setProcessEnvironment(variables);
    program.setWorkingDirectory(m_folder.path());
    program.start(COSTAUDIT_PROGRAM, arguments);
    const bool hasExited = program.waitForFinished(-1) && program.exitStatus() == QProcess::NormalExit;
    return {hasExited ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}
