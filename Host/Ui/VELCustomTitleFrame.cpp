#include "VELCustomTitleFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

VELCustomTitleFrame::VELCustomTitleFrame(QWidget* parent, Qt::WindowFlags flags, bool minimizable, bool maximizable,
                                         bool closable, IVELUIService* /*uiService*/, bool hasHelp, bool resizable,
                                         bool bordered)
    : QFrame(parent, flags | Qt::Window | Qt::CustomizeWindowHint), m_closable(closable), m_resizable(resizable)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, minimizable);
    setWindowFlag(Qt::WindowMaximizeButtonHint, maximizable);
    setWindowFlag(Qt::WindowCloseButtonHint, closable);
    setWindowFlag(Qt::WindowContextHelpButtonHint, hasHelp);
    setFrameShape(bordered ? QFrame::StyledPanel : QFrame::NoFrame);
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
}

void VELCustomTitleFrame::addMainForm(QWidget* form, const QString& title)
{
    setWindowTitle(title);
    setWindowFlag(title.isEmpty() ? Qt::FramelessWindowHint : Qt::WindowTitleHint);
    if (!m_resizable)
        setFixedSize(form->size());
    form->setParent(this, Qt::Widget);
    layout()->addWidget(form);
}

void VELCustomTitleFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        QFrame::keyPressEvent(event);
    else if (!m_escapeFilter)
        close();
}

void VELCustomTitleFrame::closeEvent(QCloseEvent* event)
{
    event->setAccepted(m_closable);
}

void keepWindowOnTop(QWidget& window)
{
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.raise();
    window.activateWindow();
}
