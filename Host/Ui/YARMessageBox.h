#pragma once

#include "Replaceable.h"

#include <QMessageBox>

#include <functional>

/// The host's modal message boxes. User-interface thread only.
namespace YARMessageBox {

enum class BtnGroupType { YesNo = 0, OkCancel = 1 };

/// What a box shows. A tip has the one button Ok.
struct Message
{
    QWidget* parent;
    QString text;
    QMessageBox::StandardButtons buttons;
};

/// Puts a message before the user and returns the chosen button.
using Presenter = std::function<QMessageBox::StandardButton(const Message&)>;

/// While it lives, messages go to `presenter` and no window opens, so that no display is needed.
class [[nodiscard]] PresenterScope
{
public:
    explicit PresenterScope(Presenter presenter);
    Q_DISABLE_COPY_MOVE(PresenterScope)

private:
    Replaceable<Presenter>::Scope m_scope;
};

/// The parent may be null. Texts are shown as they stand, never as markup.
void tip(QWidget* parent, const QString& text);
QMessageBox::StandardButton confirm(QWidget* parent, const QString& text, BtnGroupType buttons);

} // namespace YARMessageBox
