// Whatever goes wrong on a road, and whenever, there is the complete result or the earlier output.

#include "EditScript.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MatchForm.h"
#include "Outdated.h"
#include "Road.h"
#include "VELSysUtils.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <random>
#include <thread>

namespace {

const QByteArray earlierOutput = "an earlier audit";
const QString output = QStringLiteral("out.kav5");

enum class Verb { Generate, Contrast, Upgrade, Edit };

struct Journey
{
    const char* name;
    Verb verb;
    bool singleUnit = false;
};

void PrintTo(const Journey& journey, std::ostream* out)
{
    *out << journey.name;
}

const Journey journeys[] = {
    {"Generate", Verb::Generate},   {"GenerateUnit", Verb::Generate, true}, {"Contrast", Verb::Contrast},
    {"Upgrade", Verb::Upgrade},     {"UpgradeUnit", Verb::Upgrade, true},   {"Edit", Verb::Edit},
    {"EditUnit", Verb::Edit, true},
};

/// A road with small inputs, the result of an undisturbed run, and an earlier output in its way.
class DisturbedRoad : public Road
{
protected:
    void prepare(const Journey& journey)
    {
        m_verb = journey.verb;
        m_arguments = writeInputs({.units = 1, .bills = 2, .singleUnit = journey.singleUnit});
        for (const QString& file : m_folder.files())
            m_inputs[file] = readFile(path(file));
        travel();
        m_complete = comparableContent(path(output));
        m_folder.write(output, earlierOutput);
    }

    /// The program's arguments for what `travel` does in this process.
    QStringList arguments() const { return m_arguments + QStringList{"-o", output}; }

    void travel() const
    {
        const HostSession session(m_setup, m_arguments[m_verb == Verb::Contrast ? 2 : 1]);
        if (m_verb == Verb::Contrast) {
            MatchForm form;
            session.write(session.contrastWith(m_arguments[1], form).value(), path(output));
        } else if (m_verb == Verb::Edit) {
            EditSession editing(session);
            EditScript(m_arguments[2]).runOn(editing);
            editing.save(path(output));
        } else {
            session.write(session.read(), path(output));
        }
    }

    bool hasEarlierOutput() const { return readFile(path(output)) == earlierOutput; }

    /// Then puts the earlier output back.
    void expectCompleteOutput() const
    {
        EXPECT_TRUE(comparableContent(path(output)) == m_complete) << "the output is not the complete result";
        m_folder.write(output, earlierOutput);
    }

    void expectUnchangedInputs() const
    {
        for (auto input = m_inputs.begin(); input != m_inputs.end(); ++input)
            EXPECT_TRUE(readFile(path(input.key())) == *input) << input.key();
    }

    QMap<QString, QByteArray> m_inputs;

private:
    QStringList writeInputs(SampleOptions options) const
    {
        switch (m_verb) {
        case Verb::Generate:
            return {"generate", sample(options)};
        case Verb::Contrast: // one pair of units, and a unit of each side alone
            return {"contrast", sample({.units = 2, .bills = 1}),
                    sample({.units = 2, .bills = 1, .revised = true}, "audited.vel5")};
        case Verb::Upgrade:
            writeOutdatedSample(m_setup, path("old.kav4"), options);
            return {"upgrade", path("old.kav4")};
        case Verb::Edit:
            const QByteArray unit = options.singleUnit ? "" : R"("unit": 5, )";
            const QByteArray script = "[{" + unit + R"("command": "delete", "table": "FBFX:BQItem", "ids": [2]}])";
            return {"edit", readAndWrite(sample(options)), m_folder.write("edits.json", script)};
        }
        return {};
    }

    Verb m_verb = Verb::Generate;
    QStringList m_arguments;
    QStringList m_complete;
};

/// A sweep is dealt out to this many tests, which can run at the same time.
constexpr int shares = 6;
#ifdef __SANITIZE_THREAD__
/// Here the question is whether workers fail without a race: they run together, and some of the operations will do.
constexpr int processors = 4;
constexpr int stride = 7 * shares;
#else
/// One worker at a time, so that the n-th operation is the same in every run.
constexpr int processors = 1;
constexpr int stride = shares;
#endif

class FailureSweep : public DisturbedRoad, public testing::WithParamInterface<std::tuple<Journey, int>>
{
protected:
    /// Travels while the file operations from `first` to `last` fail, and returns how many were tried.
    int travelFailing(int first, int last) const
    {
        std::atomic<int> operations = 0;
        QString refused;
        std::optional<QString> error;
        try {
            const FileOperationHook::Scope hook([&](FileOperation, const QString& file) {
                const int number = operations++;
                if (number == first)
                    refused = file;
                return number < first || number > last;
            });
            travel();
        } catch (const MIRException& failure) {
            error = failure.message();
        }

        SCOPED_TRACE(QString("operations %1 to %2 fail, first on %3").arg(first).arg(last).arg(refused));
        if (error) {
            EXPECT_TRUE(isClear(*error)) << *error;
            EXPECT_TRUE(hasEarlierOutput()) << *error;
        } else {
            expectCompleteOutput();
        }
        expectUnchangedInputs();
        EXPECT_EQ(m_folder.files().size(), m_inputs.size() + 1);
        EXPECT_EQ(leftovers(), QStringList());
        return operations;
    }

    /// It names the file and the cause, before the cause or after a fixed text, or is one of the upgrade's fixed texts,
    /// whose cause is in the log.
    static bool isClear(const QString& error)
    {
        return error.contains(QRegExp("^Cannot [^\"]*\"[^\"]+\".*: the operation was refused|"
                                      "the operation was refused \\(\\w+ [^\"]*\"[^\"]+\"|"
                                      "^升级失败请重试$|^升级送审编辑数据失败$"));
    }
};

INSTANTIATE_TEST_SUITE_P(, FailureSweep, testing::Combine(testing::ValuesIn(journeys), testing::Range(0, shares)),
                         [](const auto& test) {
                             return std::get<0>(test.param).name + std::to_string(std::get<1>(test.param));
                         });

TEST_P(FailureSweep, EveryFileOperationMayFail)
{
    const VELSysUtils::CPUCountScope count(processors);
    const auto& [journey, share] = GetParam();
    prepare(journey);
    int failing = share;
    for (; !HasFailure(); failing += stride) {
        const int operations = travelFailing(failing, failing);
        if (operations <= failing)
            break;
        if (operations > failing + 1) // what is done about the failure fails too, as on a disk that is gone
            travelFailing(failing, std::numeric_limits<int>::max());
    }
    RecordProperty("operations", failing);
    EXPECT_GT(failing, 20);
}

class KilledProgram : public DisturbedRoad, public testing::WithParamInterface<Journey>
{
protected:
    /// Kills a run as soon as `isTime` says so, and returns how many milliseconds it lived.
    qint64 killWhen(const std::function<bool(qint64 milliseconds)>& isTime) const
    {
        const TempFolder temporary; // a killed program cannot clean up
        QProcess program;
        start(program, arguments(), {"TMPDIR=" + temporary.path()});
        EXPECT_TRUE(program.waitForStarted(-1));
        QElapsedTimer clock;
        clock.start();
        while (!isTime(clock.elapsed()) && program.state() == QProcess::Running && !program.waitForFinished(0))
            std::this_thread::yield();
        const qint64 lifetime = clock.elapsed();
        program.kill();
        program.waitForFinished(-1);
        EXPECT_TRUE(program.exitStatus() == QProcess::CrashExit || program.exitCode() == 0)
            << program.readAllStandardError().constData();
        return lifetime;
    }
};

INSTANTIATE_TEST_SUITE_P(, KilledProgram, testing::ValuesIn(journeys), testing::PrintToStringParamName());

TEST_P(KilledProgram, LeavesTheEarlierOutputOrTheCompleteOne)
{
    prepare(GetParam());

    // The worst moment is too short to be hit by chance: the first at which the output is not what it was.
    qint64 duration = 0;
    for (int round = 0; round < 3; ++round) {
        duration = killWhen([&](qint64) { return QFileInfo(path(output)).size() != earlierOutput.size(); });
        expectCompleteOutput();
    }
    std::mt19937 dice(std::random_device{}());
    for (int round = 0; round < 10; ++round) {
        const qint64 moment = std::uniform_int_distribution<qint64>(0, duration + duration / 10)(dice);
        SCOPED_TRACE(QString("killed after %1 of %2 ms").arg(moment).arg(duration));
        killWhen([&](qint64 now) { return now >= moment; });
        if (!hasEarlierOutput())
            expectCompleteOutput();
    }
    expectUnchangedInputs();
}

} // namespace
