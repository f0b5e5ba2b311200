#include "KAVPopupProgressForm.h"

#include "IMIRMainForm.h"
#include "VELCustomTitleFrame.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString barStyle =
    QStringLiteral("QProgressBar{border: 1px solid #BFBFBF;background-color: #ffffff;border-radius: 6px;}"
                   "QProgressBar::chunk{background-color: #4499ff;border-radius: 5px;}");
const QString percentStyle = QStringLiteral("QLabel{color:#000000;font-family: \"Microsoft YaHei\"; font-size: 12px;}");
const QString messageStyle = QStringLiteral("QLabel{color:#737373;font-family: \"Microsoft YaHei\"; font-size: 12px;}");
const QString subLabelStyle = QStringLiteral("QLabel{color:#616060;}");
const QString windowStyle = QStringLiteral("QWidget#m_pShowWindow{background-color:#F5F5F5;}");
const QString pleaseWait = QStringLiteral("请稍等...");

constexpr QSize windowSize(454, 134);
constexpr QSize mainBarSize(404, 12);
constexpr QRect percentLabelStart(19, 5, 27, 25);
constexpr int spaceAboveBar = 25;
constexpr int spaceBelowMessage = 10;
constexpr int subBarHeight = 8;
/// Beyond this the percent label would pass the end of the bar.
constexpr int lastTravellingPercent = 94;

int shownPercent(int percent)
{
    return std::clamp(percent, 1, fullPercent);
}

QPoint percentLabelPosition(int percent)
{
    const int travelled = std::min(percent, lastTravellingPercent) * mainBarSize.width() / fullPercent;
    return percentLabelStart.topLeft() + QPoint(travelled, 0);
}

QLabel* addLabel(QWidget* window, const QString& text, const QString& style)
{
    auto* label = new QLabel(text, window);
    label->setTextFormat(Qt::PlainText); // messages carry names from project files
    label->setStyleSheet(style);
    return label;
}

QProgressBar* addBar(QWidget* window)
{
    auto* bar = new QProgressBar(window);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setMaximum(fullPercent);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

/// The frame's parent window may delete the frame, and the window with it, so both are watched. The other widgets
/// are children of the window.
struct KAVPopupProgressForm::Popup
{
    Popup() = default;
    ~Popup() { close(); }
    Q_DISABLE_COPY_MOVE(Popup)

    void close() const
    {
        delete window.data();
        delete frame.data();
    }

    QPointer<QWidget> window;
    QPointer<VELCustomTitleFrame> frame;
    QProgressBar* mainBar = nullptr;
    QLabel* percentLabel = nullptr;
    QLabel* messageLabel = nullptr;
    QProgressBar* subBar = nullptr;
    QLabel* subLabel = nullptr;
};

KAVPopupProgressForm::KAVPopupProgressForm() : KAVPopupProgressForm(nullptr) {}

KAVPopupProgressForm::KAVPopupProgressForm(IMIRMainForm* mainForm) : m_mainWindow(dynamic_cast<QWidget*>(mainForm)) {}

void KAVPopupProgressForm::BeginProgressForm(const QString& text)
{
    if (isOpen())
        m_popup->subLabel->setText(text);
}

void KAVPopupProgressForm::UpdateProgressForm(const QString& text, int percent)
{
    if (!isOpen())
        return;
    m_popup->subLabel->setText(text);
    m_popup->subBar->setValue(shownPercent(percent));
}

void KAVPopupProgressForm::EndProgressForm()
{
    if (isOpen())
        m_popup->subLabel->setText(pleaseWait);
}

int KAVPopupProgressForm::getCurrentValue()
{
    return isOpen() ? m_popup->mainBar->value() : -1;
}

void KAVPopupProgressForm::BeginMainProgressForm(const QString& title)
{
    EndMainProgressForm();
    m_popup = std::make_shared<Popup>();
    buildWindow(title);
    showFrame();
    QCoreApplication::processEvents();
}

void KAVPopupProgressForm::UpdateMainProgressForm(const QString& text, int percent)
{
    if (!isOpen())
        return;
    const int shown = shownPercent(percent);
    m_popup->percentLabel->setText(QString::number(shown) + u'%');
    m_popup->percentLabel->move(percentLabelPosition(shown));
    m_popup->messageLabel->setText(text);
    m_popup->mainBar->setValue(shown);
    QCoreApplication::processEvents();
}

void KAVPopupProgressForm::EndMainProgressForm()
{
    if (const auto popup = std::exchange(m_popup, nullptr))
        popup->close();
}

bool KAVPopupProgressForm::isOpen() const
{
    return m_popup && m_popup->window;
}

void KAVPopupProgressForm::buildWindow(const QString& title)
{
    Popup& popup = *m_popup;
    popup.window = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    popup.window->setObjectName(QStringLiteral("m_pShowWindow"));
    popup.window->setWindowTitle(title);
    popup.window->resize(windowSize);

    popup.percentLabel = addLabel(popup.window, QStringLiteral("0%"), percentStyle);
    popup.percentLabel->setFixedSize(percentLabelStart.size());
    popup.percentLabel->setGeometry(percentLabelStart);

    popup.mainBar = addBar(popup.window);
    popup.mainBar->setFixedSize(mainBarSize);
    setProgressStyle(popup.mainBar);

    popup.messageLabel = addLabel(popup.window, title, messageStyle);
    popup.messageLabel->setContentsMargins(0, 0, 0, 0);
    popup.messageLabel->setAlignment(Qt::AlignCenter);

    popup.subLabel = addLabel(popup.window, pleaseWait, subLabelStyle);
    popup.subLabel->hide();
    popup.subBar = addBar(popup.window);
    popup.subBar->setFixedHeight(subBarHeight);
    setProgressStyle(popup.subBar);
    popup.subBar->hide();

    auto* layout = new QVBoxLayout(popup.window);
    layout->addSpacing(spaceAboveBar);
    layout->addWidget(popup.mainBar, 0, Qt::AlignCenter);
    layout->addWidget(popup.messageLabel, 0, Qt::AlignCenter);
    layout->addSpacing(spaceBelowMessage);
    popup.window->setStyleSheet(windowStyle);
}

void KAVPopupProgressForm::showFrame()
{
    auto* frame = new VELCustomTitleFrame(m_mainWindow, {}, /*minimizable*/ false, /*maximizable*/ false,
                                          /*closable*/ false, /*uiService*/ nullptr, /*hasHelp*/ false,
                                          /*resizable*/ false, /*bordered*/ true);
    m_popup->frame = frame;
    frame->setWindowModality(Qt::ApplicationModal);
    frame->addMainForm(m_popup->window, {});
    frame->resize(m_popup->window->size());
    frame->setEnabled(true);
    frame->setEscapeFilter(true);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->size() - frame->size();
        frame->move(room.width() / 2, room.height() / 2);
    }
    if (!m_mainWindow || m_mainWindow->isVisible())
        frame->setWindowFlags(frame->windowFlags() | Qt::Popup);
    keepWindowOnTop(*frame);
    frame->setParent(QApplication::activeWindow(), frame->windowFlags());
    frame->show();
}

void KAVPopupProgressForm::setProgressStyle(QProgressBar* bar)
{
    if (bar)
        bar->setStyleSheet(barStyle);
}
