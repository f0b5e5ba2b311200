#include "YARMessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

namespace YARMessageBox {

namespace {

Replaceable<Presenter> replacedPresenter;

QMessageBox::StandardButton present(QMessageBox::Icon icon, const QString& title, const Message& message)
{
    if (const auto presenter = replacedPresenter.get())
        return (*presenter)(message);
    QMessageBox box(icon, title, message.text, message.buttons, message.parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);

    // A popup holds the mouse and the keyboard. One that refuses to close, as the progress popup does, would leave
    // the box unanswerable, so it steps aside for as long as the box is shown.
    QPointer<QWidget> popup = QApplication::activePopupWidget();
    if (popup && popup->close())
        popup.clear();
    if (popup)
        popup->hide();
    const auto showPopupAgain = qScopeGuard([&] {
        if (popup)
            popup->show();
    });
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

PresenterScope::PresenterScope(Presenter presenter) : m_scope(replacedPresenter, std::move(presenter)) {}

void tip(QWidget* parent, const QString& text)
{
    present(QMessageBox::Information, QStringLiteral("提示"), {parent, text, QMessageBox::Ok});
}

QMessageBox::StandardButton confirm(QWidget* parent, const QString& text, BtnGroupType buttons)
{
    const QMessageBox::StandardButtons choices =
        buttons == BtnGroupType::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel;
    return present(QMessageBox::Question, QStringLiteral("确认"), {parent, text, choices});
}

} // namespace YARMessageBox
