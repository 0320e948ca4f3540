/*
 * Puts up real Qt message boxes through ShowMessage and answers them as a user would. ShowMessage
 * returns only when its box is answered, so a test first arms AnswerNextBox, whose timer fires
 * while an event loop runs, notes the box in a SeenBox and clicks. The fixture installs the Qt
 * handlers before each test and clears them afterwards, because they are shared by the whole
 * process.
 */
#include "platform/widgets/qt_message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/message_box.h"
#include "tests/support/picture.h"

namespace tavo::platform {
namespace {

// What the box looked like when it came up.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Labels are stored without the '&' that marks the accelerator key, so the tests compare plain
    // words.
    QStringList buttons;
    // Stays empty when the box has no default button.
    QString defaultButton;
    bool wasModal = false;
};

// Waits for the modal box, notes what it shows and clicks the button with
// the given text, as a user would, keeping a picture of it.
void AnswerNextBox(SeenBox& seen, const QString& buttonText) {
    // The application owns the timer, as it must live on after this function returns. The callback
    // holds seen by reference, so the caller's SeenBox has to last until the box is answered.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, buttonText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // Stopped at once so that this answer serves one box only; deleteLater because the timer
        // is still inside its own signal.
        poll->stop();
        poll->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.wasModal = box->isModal();
        for (auto* b : box->buttons()) seen.buttons << b->text().remove('&');
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        // Taken before the click, which closes the box.
        testing_support::SavePicture(*box, "message_box.png");
        for (auto* b : box->buttons()) {
            if (b->text().remove('&') == buttonText) b->click();
        }
    });
    poll->start(5);
}

class QtMessageBoxesTest : public ::testing::Test {
protected:
    void SetUp() override { InstallQtMessageBoxes(); }
    void TearDown() override {
        SetMessageHandler(nullptr);
        SetBeepHandler(nullptr);
    }
};

TEST_F(QtMessageBoxesTest, ShowsARealBoxWithConvertedTextsAndReturnsTheClickedButton) {
    SeenBox seen;
    AnswerNextBox(seen, "No");
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the D and e of "Desea" are such digits. Byte 80 is the euro sign in Windows-1252 but not
    // in Latin-1, so it shows which conversion is used.
    const MsgAnswer answer = ShowMessage("\xBF" "Desea llamar ahora? Par\xE1metros \x80", "TAVOvisual",
                                         MsgButtons::YesNoCancel, MsgIcon::Question);
    EXPECT_EQ(answer, MsgAnswer::No);
    EXPECT_EQ(seen.title, "TAVOvisual");
    EXPECT_EQ(seen.text, QString::fromUtf8("¿Desea llamar ahora? Parámetros €"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(seen.wasModal);
    EXPECT_EQ(seen.buttons.size(), 3);
    EXPECT_TRUE(seen.buttons.contains("Yes") && seen.buttons.contains("No") && seen.buttons.contains("Cancel"));
    EXPECT_EQ(seen.defaultButton, "Yes");
}

TEST_F(QtMessageBoxesTest, MapsEachKindOfButtonsAndIcon) {
    struct Case {
        MsgButtons buttons;
        MsgIcon icon;
        QString click;
        MsgAnswer answer;
        QMessageBox::Icon shownIcon;
    };
    const Case cases[] = {
        {MsgButtons::Ok, MsgIcon::Information, "OK", MsgAnswer::Ok, QMessageBox::Information},
        {MsgButtons::OkCancel, MsgIcon::Exclamation, "Cancel", MsgAnswer::Cancel, QMessageBox::Warning},
        {MsgButtons::YesNo, MsgIcon::Question, "Yes", MsgAnswer::Yes, QMessageBox::Question},
        {MsgButtons::RetryCancel, MsgIcon::Critical, "Retry", MsgAnswer::Retry, QMessageBox::Critical},
        {MsgButtons::AbortRetryIgnore, MsgIcon::None, "Ignore", MsgAnswer::Ignore, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        AnswerNextBox(seen, c.click);
        EXPECT_EQ(ShowMessage("text", "title", c.buttons, c.icon), c.answer) << c.click.toStdString();
        EXPECT_EQ(seen.icon, c.shownIcon) << c.click.toStdString();
    }
}

TEST_F(QtMessageBoxesTest, AWorkerThreadGetsItsBoxOnTheGuiThreadAndWaitsForTheAnswer) {
    SeenBox seen;
    AnswerNextBox(seen, "Retry");
    // Starts as Ok, which a Retry/Cancel box cannot give, so an answer that was never stored would
    // fail the test.
    std::atomic<MsgAnswer> answer{MsgAnswer::Ok};
    QEventLoop loop;
    std::thread worker([&] {
        answer = ShowMessage("Error de comunicaci\xF3n", "TSEND", MsgButtons::RetryCancel, MsgIcon::Critical);
        // Queued, so the quit runs on the loop's own thread and waits there if the worker finishes
        // before exec starts; a direct call that early would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The GUI thread must handle events here for the box to appear. Joining first would leave both
    // threads waiting for each other.
    loop.exec();
    worker.join();
    EXPECT_EQ(answer.load(), MsgAnswer::Retry);
    EXPECT_EQ(seen.text, QString::fromUtf8("Error de comunicación"));
}

TEST_F(QtMessageBoxesTest, BeepIsHandledByTheApplication) {
    // Setting a handler returns the one before it, so it is taken out to see that there was one,
    // then put back.
    const auto previous = SetBeepHandler(nullptr);
    EXPECT_TRUE(previous);
    SetBeepHandler(previous);
    Beep();
    // Joined while this thread handles no events, so a beep that waited for the GUI thread would
    // hang here.
    std::thread([] { Beep(); }).join();
    // Lets a beep queued by the worker run while its handler is still installed.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tavo::platform
