/*
 * Checks the wording of failure messages: which file the user is told about, where in it the
 * failure lies, and which text leads. Scopes tie a work folder to the name the user knows, and an
 * output scope says that a result is being written. The message depends on the scopes in force
 * when the failure is made, so the tests open scopes first and then provoke the failure inside
 * them.
 */
#include "FailureContext.h"
#include "Exceptions.h"
#include "FileOperationHook.h"
#include "PrivateFolders.h"
#include "TestSupport.h"

namespace {

using FailureContext::Holds;

const QString input = QStringLiteral("in.vel5");
const QString output = QStringLiteral("out.kav5");

/// The message of the failure that `step` throws.
QString messageOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const MIRException& failure) {
        // Other exceptions pass through and fail the test. If the step throws nothing, the text
        // returned is empty and matches no expected message.
        return failure.message();
    }
    return {};
}

TEST(FailureContext, NamesAPathAsTheUserKnowsItWhenTheFailureIsMade)
{
    const QString work = PrivateFolders::make();
    const QString inner = work + "ORBFiles/EditorSHFile/";
    const QString temporary = FailureContext::temporaryFolderText();
    const FailureContext::FolderScope copy(work, input, Holds::Input);
    // Lies inside the first folder, so a path below it belongs to both scopes. The inner one must
    // win: its ORBFiles/VEL5.ORB is reported as part of submitted.vel5, not of in.vel5.
    const FailureContext::FolderScope submitted(inner, "submitted.vel5", Holds::Input);
    const auto failing = [](FileOperation operation, const QString& path) {
        return messageOf([&] { throwFileError(operation, path, "cause"); });
    };
    // The same path gives three wordings: a read names the input, a write without an output names
    // the copy of the input, and a write with one names the output and adds that the input is
    // untouched. A path in no known folder is given in full.
    const struct
    {
        FileOperation operation;
        QString path;
        bool writingOutput;
        QString message;
    } cases[] = {
        {FileOperation::Read, work + "ORBFiles/VEL5.ORB", false, "Cannot read \"in.vel5\": ORBFiles/VEL5.ORB: cause"},
        {FileOperation::Read, inner + "ORBFiles/VEL5.ORB", false,
         "Cannot read \"submitted.vel5\": ORBFiles/VEL5.ORB: cause"},
        {FileOperation::Write, work + "ORBFiles/VEL5.ORB", false,
         "Cannot write the copy of \"in.vel5\": ORBFiles/VEL5.ORB in " + temporary +
             ": cause; the file itself is untouched"},
        {FileOperation::Write, work + "ORBFiles/VEL5.ORB", true,
         "Cannot write \"out.kav5\": ORBFiles/VEL5.ORB in " + temporary + ": cause; \"in.vel5\" is untouched"},
        {FileOperation::Read, "/elsewhere/a.ini", false, "Cannot read \"/elsewhere/a.ini\": cause"},
    };
    for (const auto& [operation, path, writingOutput, message] : cases) {
        // Lives for one pass of the loop, so the output is in force only for the case that asks
        // for it.
        std::optional<FailureContext::OutputScope> writing;
        if (writingOutput)
            writing.emplace(output);
        EXPECT_EQ(failing(operation, path), message);
    }
    // A value that the output cannot hold is no fault of the temporary folder.
    const FailureContext::OutputScope writing(output);
    // Made from contentOf, the message names the output and the entry but leaves out the temporary
    // folder and the remark about the untouched input.
    EXPECT_EQ(composeFailure(FailureContext::contentOf(FileOperation::Write, work + "ORBFiles/VEL5.ORB"), "too large"),
              "Cannot write \"out.kav5\": ORBFiles/VEL5.ORB: too large");
    PrivateFolders::release(work);
}

TEST(FailureContext, AScopeGivesWhatAFailureConcernsOnceAndAFixedTextLeads)
{
    const FailureSubject unit{.file = input, .entry = "ORBFiles/VEL5.ORB"};
    const FailureSubject project{.file = input};
    // The inner scope knows more; the outer one adds nothing to a failure that says what it concerns.
    EXPECT_EQ(messageOf([&] {
                  // Two scopes, project outside and unit inside. The entry ORBFiles/VEL5.ORB in
                  // the message can only come from the inner one, as project has no entry.
                  FailureContext::concerning(project, [&] {
                      FailureContext::concerning(unit, [] {
                          // The cell that fails says where it lies; the formulas that asked for it add nothing.
                          try {
                              ORBException failure("circular formula");
                              failure.locate("FBFX:BQItem", "1", "Quantity");
                              throw failure;
                          } catch (ORBException& failure) {
                              // This second place must be ignored: the message names row 1 and
                              // Quantity, not row 2 and Amount. The bare throw passes on the same
                              // object with its first place.
                              failure.locate("FBFX:BQItem", "2", "Amount");
                              throw;
                          }
                      });
                  });
              }),
              "Cannot read \"in.vel5\": ORBFiles/VEL5.ORB: table FBFX:BQItem, row 1, field Quantity: circular formula");

    VELException refusal(project, "node 5 lacks its file");
    // With a leading text the subject moves to the end in brackets, as (reading "in.vel5"),
    // instead of opening the message with Cannot read.
    refusal.lead("项目下有未新建单位工程，不能新建审核计价!");
    EXPECT_EQ(refusal.message(),
              "项目下有未新建单位工程，不能新建审核计价! node 5 lacks its file (reading \"in.vel5\")");

    const QString led = [&] {
        try {
            // The exception itself says nothing of a file; the scope adds the subject as it passes
            // through.
            FailureContext::concerning(unit, [] { throw VELException("the file is cut short"); });
        } catch (...) {
            // Works on the exception being handled, so it has to be called inside the catch block.
            return currentExceptionMessageLedBy("工程BidNodeID=5,转换失败:");
        }
        // Reached only if nothing was thrown, and then the comparison below fails.
        return QString();
    }();
    EXPECT_EQ(led, "工程BidNodeID=5,转换失败:the file is cut short (reading \"in.vel5\": ORBFiles/VEL5.ORB)");
}

} // namespace
