#include "YARMessageBox.h"

namespace YARMessageBox {

namespace {

Replaceable<Presenter> replacedPresenter;

QMessageBox::StandardButton present(QMessageBox::Icon icon, const QString& title, const Message& message)
{
    if (const auto presenter = replacedPresenter.get())
        return (*presenter)(message);
    QMessageBox box(icon, title, message.text, message.buttons, message.parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint); // or the progress popup would cover it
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
