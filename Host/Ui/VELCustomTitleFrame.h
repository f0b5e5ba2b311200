#pragma once

#include <QFrame>

class IVELUIService;

/// A top-level window around one form. User-interface thread only.
class VELCustomTitleFrame : public QFrame
{
public:
    /// A frame that is not `closable` refuses every request to close, so that only its owner can take it away. This
    /// host has no user-interface service, so `uiService` changes nothing.
    VELCustomTitleFrame(QWidget* parent, Qt::WindowFlags flags, bool minimizable, bool maximizable, bool closable,
                        IVELUIService* uiService, bool hasHelp, bool resizable, bool bordered);

    /// Takes `form` as a child that fills the frame. With an empty title the frame has no title bar.
    void addMainForm(QWidget* form, const QString& title);
    /// While the filter is on, the Escape key does nothing; otherwise it asks the frame to close.
    void setEscapeFilter(bool filter) { m_escapeFilter = filter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closable;
    bool m_resizable;
    bool m_escapeFilter = false;
};

/// Keeps a window above all others and brings it to the foreground, leaving its position and size. Call it before
/// the window is shown.
void keepWindowOnTop(QWidget& window);
