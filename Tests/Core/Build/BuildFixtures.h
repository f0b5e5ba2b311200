#pragma once

#include "AuditContext.h"
#include "DataFolder.h"
#include "SubmittedSide.h"

#include <QThread>

#include <functional>

/// A progress form that writes down its calls, and fails the test when another thread makes one.
class RecordingForm : public IKAVProgressForm
{
public:
    void BeginProgressForm(const QString& text) override { note("begin " + text, 0); }
    void UpdateProgressForm(const QString& text, int percent) override
    {
        note(QStringLiteral("%1 %2").arg(percent).arg(text), percent);
    }
    void EndProgressForm() override { note("end", 0); }
    int getCurrentValue() override
    {
        EXPECT_EQ(QThread::currentThread(), m_thread);
        return m_value;
    }

    void BeginMainProgressForm(const QString& /*title*/) override {}
    void UpdateMainProgressForm(const QString& /*text*/, int percent) override
    {
        mainPercents.append(percent);
        note("main", m_value);
    }
    void EndMainProgressForm() override {}

    QStringList calls;
    QList<int> mainPercents;
    /// Runs inside every call that shows something.
    std::function<void()> duringCall = [] {};

private:
    void note(const QString& call, int value)
    {
        ASSERT_EQ(QThread::currentThread(), m_thread);
        calls.append(call);
        m_value = value;
        duringCall();
    }

    const QThread* const m_thread = QThread::currentThread();
    int m_value = 0;
};

class BuildTest : public testing::Test
{
protected:
    AuditContext m_context{VELInstallPathUtils::getDataPath()};
    RecordingForm m_form;
};
