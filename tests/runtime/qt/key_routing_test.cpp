// The key router on its own, before a program answers a command: keys typed behind it and text
// an input method writes are held and handed on in the order they came, and held keys are
// composed (a dead key and its letter) where they are handed on, as unheld keys are; a click
// ends a sequence begun; a key sent into a drop-down's list that has closed goes to the window
// behind.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "runtime/qt/key_composition.h"
#include "runtime/qt/key_routing.h"
#include "runtime/qt/page_painter.h"

namespace {

// X key symbols, as the toolkit keeps them as a key's native virtual key.
constexpr quint32 kDeadCircumflex = 0xFE52;
constexpr quint32 kDeadAcute = 0xFE51;

class KeyRouting : public testing::Test {
  protected:
    void SetUp() override {
        rt::qt::ensureApplication();
        rt::qt::KeyComposition::takeOverFromToolkit();
        rt::qt::KeyComposition::toolkitStarted();
        holder = std::make_unique<QLineEdit>();
        holder->show();
        holder->activateWindow();
        holder->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(holder.get()));
        router = std::make_unique<rt::qt::KeyRouter>(
            rt::qt::KeyRouter::Program{[this] { return answered; }, [](QWidget* w) { return w; },
                                       [this]() -> QWidget* { return holder.get(); }});
        qApp->installEventFilter(router.get());
    }
    void TearDown() override {
        if (router) qApp->removeEventFilter(router.get());
    }

    // A key press and release as the window system hands them over.
    void key(int code, const QString& text, quint32 symbol) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, 0, symbol, 0, text);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, 0, symbol, 0, text);
        QApplication::sendEvent(holder.get(), &press);
        QApplication::sendEvent(holder.get(), &release);
    }
    void letter(char c) { key(Qt::Key_A + (c - 'a'), QString(QChar(c)), static_cast<quint32>(c)); }
    // Text an input method writes.
    void written(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(holder.get(), &event);
    }
    // The program answers; the held input goes on.
    void answer() {
        answered = true;
        QTest::qWait(50);
    }

    std::unique_ptr<QLineEdit> holder;  // the field typed into
    bool answered = true;
    std::unique_ptr<rt::qt::KeyRouter> router;
};

TEST_F(KeyRouting, TextAnInputMethodWritesWaitsInItsTurnAmongHeldKeys) {
    answered = false;
    router->commandGiven();
    letter('a');
    written(QStringLiteral("ê"));
    letter('b');
    EXPECT_EQ(holder->text(), "");
    answer();
    EXPECT_EQ(holder->text(), QStringLiteral("aêb"));
}

TEST_F(KeyRouting, HeldDeadKeysComposeWhereTheyAreHandedOnAsUnheldOnesDo) {
    // Unheld.
    key(Qt::Key_Dead_Circumflex, {}, kDeadCircumflex);
    letter('e');
    letter('k');
    EXPECT_EQ(holder->text(), QStringLiteral("êk"));
    // Held behind a command, a sequence begun among held keys and ended after the answer.
    answered = false;
    router->commandGiven();
    key(Qt::Key_Dead_Circumflex, {}, kDeadCircumflex);
    letter('e');
    letter('k');
    key(Qt::Key_Dead_Acute, {}, kDeadAcute);
    answer();
    letter('a');
    EXPECT_EQ(holder->text(), QStringLiteral("êkêká"));
}

// A dead key typed in one field, a click into another and a letter there: the click ended the
// sequence, so the letter comes as it is and the first field stays blank.
TEST_F(KeyRouting, AClickIntoAnotherFieldEndsADeadKeysSequence) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    first->setGeometry(0, 0, 120, 24);
    second->setGeometry(0, 30, 120, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    auto send = [](QWidget* to, int code, const QString& text, quint32 symbol) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, 0, symbol, 0, text);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, 0, symbol, 0, text);
        QApplication::sendEvent(to, &press);
        QApplication::sendEvent(to, &release);
    };
    send(first, Qt::Key_Dead_Circumflex, {}, kDeadCircumflex);
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    ASSERT_TRUE(second->hasFocus());
    send(second, Qt::Key_E, QStringLiteral("e"), 'e');
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(second->text(), "e");
}

// Keys typed right behind the key that closed a drop-down's list reach the list's window (the
// window system still had the keyboard there): they go to the window behind, where Alt+Down
// opens the list again, rather than to the closed list.
TEST_F(KeyRouting, KeysSentIntoAListThatClosedGoToTheWindowBehind) {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({"Atlantic", "Eastern", "Central"});
    combo->setGeometry(0, 0, 120, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    combo->setFocus();
    combo->showPopup();
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    combo->hidePopup();
    ASSERT_FALSE(list->isVisible());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(list->windowHandle(), &press);
    QApplication::sendEvent(list->windowHandle(), &release);
    EXPECT_TRUE(list->isVisible()) << "Alt+Down was lost in the closed list";
    combo->hidePopup();
}

}  // namespace
