#pragma once

#include "IKAVProgressForm.h"
#include "KAVExport.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class IMIRMainForm;
class QProgressBar;

/// A small modal popup above all windows: a bar, a percent label that travels along it, and a message line. It is
/// open from BeginMainProgressForm to EndMainProgressForm; while it is closed the other operations do nothing. The
/// sub level goes to widgets that stay hidden.
///
/// User-interface thread only. BeginMainProgressForm and UpdateMainProgressForm process pending events. A copy shares
/// the open popup, which closes when any of its forms ends it, when the last of them dies, or with its parent window.
class KAV_EXPORT KAVPopupProgressForm : public IKAVProgressForm
{
public:
    KAVPopupProgressForm();
    explicit KAVPopupProgressForm(IMIRMainForm* mainForm);

    void BeginProgressForm(const QString& text) override;
    void UpdateProgressForm(const QString& text, int percent) override;
    void EndProgressForm() override;
    /// The value of the main bar; -1 while closed.
    int getCurrentValue() override;

    void BeginMainProgressForm(const QString& title) override;
    void UpdateMainProgressForm(const QString& text, int percent) override;
    void EndMainProgressForm() override;

private:
    struct Popup;

    bool isOpen() const;
    void buildWindow(const QString& title);
    void showFrame();
    static void setProgressStyle(QProgressBar* bar);

    QPointer<QWidget> m_mainWindow;
    std::shared_ptr<Popup> m_popup;
};
