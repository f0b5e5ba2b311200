/*
 * Tests that tip and confirm go to a presenter while one is in scope, and that confirm opens a
 * real modal box once it is gone, even with a popup progress window showing.
 */
#include "TestSupport.h"
#include "VELCustomTitleFrame.h"
#include "YARMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

using namespace YARMessageBox;

TEST(MessageBox, OpensAWindowUnlessAPresenterStandsIn)
{
    {
        QStringList texts;
        const PresenterScope presenter([&](const Message& message) {
            texts.append(message.text);
            return message.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
        tip(nullptr, "refused");
        EXPECT_EQ(confirm(nullptr, "go on?", BtnGroupType::YesNo), QMessageBox::No);
        EXPECT_EQ(texts, QStringList({"refused", "go on?"}));
    }
    VELCustomTitleFrame progress(nullptr, Qt::Popup, false, false, /*closable*/ false, nullptr, false, false, true);
    progress.show();
    // confirm does not return until the box is answered, so the check and the click are queued
    // beforehand and run inside the box's own event loop.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "it would keep all input from the box";
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "go on?");
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(confirm(nullptr, "go on?", BtnGroupType::YesNo), QMessageBox::Yes);
    EXPECT_TRUE(progress.isVisible());
}
