#pragma once

#include "HostSession.h"
#include "ProjectArchives.h"
#include "Sample.h"

#include <QProcess>

/// What a run of the program gave.
struct Outcome
{
    int exitCode = -1; ///< stays -1 after a crash
    QString out;
    QString err;
};

/// Notes the main progress, as "begin TITLE", "PERCENT TEXT" and "end".
struct MainProgressLog final : IKAVProgressForm
{
    void BeginProgressForm(const QString&) override {}
    void UpdateProgressForm(const QString&, int) override {}
    void EndProgressForm() override {}
    int getCurrentValue() override { return 0; }
    void BeginMainProgressForm(const QString& title) override { calls << "begin " + title; }
    void UpdateMainProgressForm(const QString& text, int percent) override
    {
        calls << QString::number(percent) + ' ' + text;
    }
    void EndMainProgressForm() override { calls << "end"; }

    QStringList calls;
};

/// The submitted-side copy holds each file of the priced archive's files folder, with the same content.
void expectSubmittedCopy(const QString& priced, const QString& audit);

/// A line for each row of a project file, and for each file in it that is no model, led by where it lies. What two runs
/// may differ in is left out: GUIDs, and the order in which units were merged.
QStringList comparableContent(const QString& file);

/// Gives a test the plug-in, loaded by name, and the program. The test fails when it leaves temporary files behind.
class Road : public ArchiveTest
{
protected:
    void TearDown() override { EXPECT_EQ(leftovers(), QStringList()); }

    QString path(const QString& name) const { return m_folder.path(name); }
    /// Writes a sample and returns its path.
    QString sample(const SampleOptions& options = {.bills = 3}, const QString& name = "priced.vel5") const;
    /// Reads a file through the facade, writes the result and returns its path.
    QString readAndWrite(const QString& file, const QString& name = "audit.kav5",
                         KAVTransData process = KAVTransData::Standard) const;
    /// Runs the program in the folder, without a display and in the "C" locale. `environment` holds "NAME=value", or a
    /// bare NAME for a variable of this process that goes as its bytes stand, text or not.
    Outcome costaudit(const QStringList& arguments, const QStringList& environment = {}) const;
    /// Starts it in the same way; a `launcher` is a program and its arguments, which the program's path and arguments
    /// follow.
    void start(QProcess& program, const QStringList& arguments, const QStringList& environment = {},
               const QStringList& launcher = {}) const;

    HostSetup m_setup{loadPlugin(COSTAUDIT_LIBRARY_DIR), COSTAUDIT_DATA_DIR};
};
