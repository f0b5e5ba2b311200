#include "AuditContext.h"
#include "IMIRMainForm.h"
#include "KAVPopupProgressForm.h"
#include "TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

class MainWindow : public QWidget, public IMIRMainForm
{};

QWidgetList popups()
{
    QWidgetList found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == "m_pShowWindow")
            found.append(widget);
    }
    return found;
}

/// Each visible label as "text@x"; the message, which the layout places, without its position.
QString shownTexts()
{
    QStringList texts;
    for (const QLabel* label : popups().first()->findChildren<QLabel*>()) {
        if (label->isVisible())
            texts.append(label->text().endsWith('%') ? label->text() + '@' + QString::number(label->x())
                                                     : label->text());
    }
    return texts.join(' ');
}

} // namespace

TEST(Popup, ShowsTheMainLevelOnly)
{
    KAVPopupProgressForm form;
    form.BeginMainProgressForm("replaced");
    form.BeginMainProgressForm("生成审核");
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(shownTexts(), "0%@19 生成审核");

    const std::tuple<int, int, const char*> cases[] = {
        {-3, 1, "1%@23 step"}, {50, 50, "50%@221 step"}, {94, 94, "94%@398 step"}, {150, 100, "100%@398 step"}};
    for (const auto& [percent, value, texts] : cases) {
        form.UpdateMainProgressForm("step", percent);
        form.UpdateProgressForm("hidden", 7);
        EXPECT_EQ(form.getCurrentValue(), value);
        EXPECT_EQ(shownTexts(), texts);
    }

    form.EndMainProgressForm();
    form.EndMainProgressForm();
    form.UpdateMainProgressForm("closed", 5);
    form.BeginProgressForm("closed");
    form.UpdateProgressForm("closed", 5);
    form.EndProgressForm();
    EXPECT_EQ(form.getCurrentValue(), -1);
    EXPECT_TRUE(popups().isEmpty());
}

TEST(Popup, IsCentredModalOnTopAndCannotBeDismissed)
{
    KAVPopupProgressForm form;
    form.BeginMainProgressForm("title");
    QWidget* frame = popups().first()->window();
    const QSize room = QGuiApplication::primaryScreen()->size() - QSize(454, 134);
    EXPECT_EQ(frame->geometry(), QRect(room.width() / 2, room.height() / 2, 454, 134));
    EXPECT_EQ(frame->windowType(), Qt::Popup);
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &escape);
    frame->close(); // as a click beside a popup does
    EXPECT_TRUE(frame->isVisible());

    MainWindow hidden;
    form.EndMainProgressForm();
    form = KAVPopupProgressForm(&hidden);
    form.BeginMainProgressForm("title");
    EXPECT_EQ(popups().first()->window()->windowType(), Qt::Window);
}

TEST(Popup, IsDeletedOnceWhoeverGoesFirst)
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    QApplication::setActiveWindow(window.get());
    KAVPopupProgressForm form(window.get());
    form.BeginMainProgressForm("title");
    ASSERT_EQ(popups().first()->window()->parentWidget(), window.get());

    KAVPopupProgressForm(form).UpdateMainProgressForm("through a copy", 30);
    EXPECT_EQ(form.getCurrentValue(), 30);

    QTimer::singleShot(0, [&] { window.reset(); });
    form.UpdateMainProgressForm("the parent dies inside this call", 40);
    EXPECT_EQ(form.getCurrentValue(), -1);

    form.BeginMainProgressForm("without its parent");
    KAVPopupProgressForm(form).EndMainProgressForm();
    EXPECT_EQ(form.getCurrentValue(), -1);
    EXPECT_TRUE(popups().isEmpty());
}

TEST(MainProgressScope, EndsTheLevelEvenWhenItDidNotBeginIt)
{
    KAVPopupProgressForm form;
    AuditContext context(COSTAUDIT_DATA_DIR, {}, &form);
    {
        const MainProgressScope progress(findProgressForm(&context), "title", false);
        EXPECT_TRUE(popups().isEmpty());
        form.BeginMainProgressForm("the caller's");
        progress.step("step", 20);
        EXPECT_EQ(form.getCurrentValue(), 20);
    }
    EXPECT_TRUE(popups().isEmpty());
    MainProgressScope(findProgressForm(nullptr), "title").step("without a form", 20);
}
