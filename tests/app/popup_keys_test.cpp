// Keys in an open pop-up of a form's control act on the pop-up alone, on the real widgets: a
// drop-down's list opened by the mouse or the keyboard, moved in with the arrows, Home, End,
// PgUp, PgDn and a letter, and closed by Enter, Return, keypad Enter, Escape or Tab, chooses
// or closes; the form neither closes nor writes, and the value chosen is the one stored after
// OK. A spin box's field keeps its keys the same way. Then a seeded randomized check of key
// sequences against a small model of the pop-up.
//
// Built twice: offscreen, the keys and clicks enter as the window system hands them over; on
// an X server of the test's own (TOVIK_POPUPS_ON_X), they go in through the server (XTEST).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "contacts/contact_form_window.h"
#include "contacts/contact_procedures.h"
#include "frame/codes.h"
#include "frame/globals.h"
#include "invoices/invoice_form_window.h"
#include "invoices/invoice_procedures.h"
#include "records/areacode.h"
#include "records/mail.h"
#include "records/orders.h"
#include "reference/area_code_form_window.h"
#include "reference/reference_procedures.h"
#include "runtime/text/fixed_text.h"
#include "tests/app/popup_hands.h"
#include "tests/invoices/invoice_fixture.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using popuptest::Hands;
using popuptest::Key;

// A form, how it opens, and the field of the record its control is stored in.
struct PopupForm {
    const char* name;
    std::function<void()> open;  // on the application thread
    int control;
    std::vector<std::string> items;  // the pop-up's rows
    int okButton;
    // After the session: the text stored, read back from the record file.
    std::function<std::string()> stored;
    char letter;  // a letter only one item begins with
};

void withRequest(long request, void (*procedure)()) {
    GLO::Request = request;
    procedure();
}

std::string firstContact(const rt::Field& field) {
    MAIL.open();
    MAIL.set();
    std::string value = MAIL.next() == 0 ? std::string(rt::clip(field.text())) : "(none)";
    if (MAIL.next() == 0) value += " (and more records)";
    MAIL.close();
    return value;
}

std::vector<PopupForm> popupForms() {
    namespace Contact = windows::contact_form::ContactFormControl;
    namespace Invoice = windows::invoice_form::InvoiceFormControl;
    namespace Area = windows::area_code_form::AreaFormControl;
    auto invoice = [](const rt::Field& f) {
        return [&f] { return invoicetest::readInvoice(1) ? invoicetest::text(f) : "(none)"; };
    };
    return {
        {"phone kind",
         [] { withRequest(REQ::Insert, &UpdateMAIL); },
         Contact::phoneKind(0),
         {"Home Phone", "Work Phone", "Fax", "Cell Phone", "Beeper", "Data", "Voice Mail"},
         Contact::Ok,
         [] { return firstContact(MAI::PHONE1); },
         'c'},
        {"taxable",
         [] { withRequest(REQ::Insert, &UpdateInvoice); },
         Invoice::Taxable,
         {"N", "Y"},
         Invoice::Ok,
         invoice(ORD::TAXABLE),
         'y'},
        {"shipping type",
         [] { withRequest(REQ::Insert, &UpdateInvoice); },
         Invoice::ShippingType,
         {"Mail", "UPS", "FedEx", "RPS", "Emory", "AirBorne", "E-Mail", "Internet", "Other"},
         Invoice::Ok,
         invoice(ORD::SHIPPINGTYPE),
         'i'},
        {"time zone (typed into)",
         [] { withRequest(REQ::Insert, &UpdateAreaCode); },
         Area::TimeZone,
         {"Atlantic", "Eastern", "Central", "Mountain", "Pacific"},
         Area::Ok,
         [] {
             AREACODE.open();
             AREACODE.set();
             std::string v =
                 AREACODE.next() == 0 ? std::string(rt::clip(ARE::TIMEZONE.text())) : "(none)";
             AREACODE.close();
             return v;
         },
         'm'},
    };
}

// What the user sees of one drop-down: whether its list is open, the row highlighted in it,
// the value it shows, and whether its form is still open. The pop-up's own rules, as a user
// knows them, kept apart from the widgets.
struct PopupModel {
    int rows = 0;
    bool open = false;
    int highlighted = 0;
    int current = -1;  // -1: no value yet
    bool focused = false;
    bool formOpen = true;
    std::vector<std::string> items;

    void opened() {
        open = true;
        focused = true;
        highlighted = current < 0 ? 0 : current;
    }
    void press(Key key, char letter) {
        if (!open) return;
        switch (key) {
            case Key::Down:
                highlighted = std::min(highlighted + 1, rows - 1);
                break;
            case Key::Up:
                highlighted = std::max(highlighted - 1, 0);
                break;
            case Key::Home:
            case Key::PageUp:  // every row shows: a page is the whole list
                highlighted = 0;
                break;
            case Key::End:
            case Key::PageDown:
                highlighted = rows - 1;
                break;
            case Key::Letter:
                for (int i = 0; i < rows; ++i)
                    if (std::tolower(items[static_cast<std::size_t>(i)][0]) == letter)
                        highlighted = i;
                break;
            case Key::Enter:
            case Key::Return:
            case Key::KeypadEnter:
            case Key::Tab:  // as Enter; the keyboard stays on the drop-down
                current = highlighted;
                open = false;
                break;
            case Key::Escape:
                open = false;
                break;
            default:
                break;
        }
    }
};

// How long a wait for the program's answer may take on a busy machine.
constexpr int kPatience = 30000;  // milliseconds
// Clicks tried to open a list before a test says it could not try the case.
constexpr int kClickTries = 6;

// The toolkit's own clock from the press of a click (the first after it is made).
class ClickClock : public QObject {
  public:
    ClickClock() { qApp->installEventFilter(this); }
    ~ClickClock() override { qApp->removeEventFilter(this); }
    // Milliseconds since the press; -1 before it.
    qint64 sincePress() const { return pressed_.isValid() ? pressed_.elapsed() : -1; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && !pressed_.isValid()) pressed_.start();
        return false;
    }

  private:
    QElapsedTimer pressed_;
};

class PopupKeys : public testing::Test {
  protected:
    static void SetUpTestSuite() { popuptest::prepareDisplay(); }

    void SetUp() override {
        RegisterContactProcedures();
        RegisterReferenceProcedures();
        RegisterInvoiceProcedures();
        invoicetest::makeInvoices({});
        GLO::SalesTaxRate = rt::Decimal("0.065");
        session = std::make_unique<qttest::QtSession>();
        hands = popuptest::makeHands(*session);
    }

    void TearDown() override {
        if (session) session->finish();
        hands.reset();
        session.reset();
    }

    // Opens `f`'s form; its window and the drop-down.
    QComboBox* openForm(const PopupForm& f) {
        session->start(f.open);
        form = session->shownTop();
        if (!form) return nullptr;
        // Clicked only once the window system has placed the form and given it the keyboard.
        if (QWidget* frame = session->shownWindow(form)) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame, kPatience))
                << "the form never took the keyboard";
        }
        auto* combo = qobject_cast<QComboBox*>(session->widget(form, f.control));
        if (combo && combo->lineEdit()) {
            // A typed-into drop-down starts blank: the arrow opens its list.
            arrowOf = [combo] { return QPoint(combo->width() - 6, combo->height() / 2); };
        } else {
            arrowOf = [combo] { return combo->rect().center(); };
        }
        return combo;
    }

    // The drop-down's list opened by a click, or by Alt+Down once it has the keyboard.
    //
    // A click opens the list only when the toolkit takes it as one: a release it reads later
    // than its double-click interval after the list showed is the end of a press held, and
    // chooses the row under the pointer (the list closes). On a busy machine a click played
    // in one go can reach it that late. The click's time is read on the toolkit's own clock,
    // from its press to the moment the list chose, which is never shorter than the toolkit's
    // own reading: a try so late did not open the list as a click, the model takes the row it
    // chose, and the click is tried again. A choice read sooner is the program's fault.
    void openByMouse(QComboBox* combo, PopupModel& m) {
        for (int attempt = 1;; ++attempt) {
            ClickClock clock;
            int chosen = -1;
            qint64 after = -1;
            const QMetaObject::Connection c =
                QObject::connect(combo, &QComboBox::activated, combo, [&](int row) {
                    chosen = row;
                    after = clock.sincePress();
                });
            hands->click(combo, arrowOf());
            const bool shown = QTest::qWaitFor(
                [&] { return chosen >= 0 || combo->view()->isVisible(); }, kPatience);
            settle();
            QObject::disconnect(c);
            if (chosen < 0) {
                ASSERT_TRUE(shown) << "the list did not open";
                return;
            }
            ASSERT_GE(after, QApplication::doubleClickInterval())
                << "a click chose row " << chosen << " as it opened the list, " << after
                << " ms after its press";
            std::cout << "try " << attempt << ": the click's release came " << after
                      << " ms after its press, a press held: row " << chosen << " chosen\n";
            m.current = chosen;
            ASSERT_FALSE(combo->view()->isVisible());
            if (attempt == kClickTries) {
                GTEST_SKIP() << "not tried: no click of " << kClickTries
                             << " reached the list within the toolkit's double-click interval";
            }
        }
    }
    void openByKeyboard(QComboBox* combo) {
        hands->key(Key::AltDown);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, kPatience))
            << "Alt+Down did not open the list";
        settle();
    }

    void settle() {
        hands->sync();
        session->settle();
    }

    // The widgets against the model, and the form still open with no box over it.
    void expectAsModel(const PopupModel& m, QComboBox* combo, const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(qttest::topWindow(), form) << "the form closed";
        ASSERT_EQ(qttest::shownDialog(), nullptr) << "a box opened";
        EXPECT_EQ(combo->view()->isVisible(), m.open);
        if (m.open) {
            EXPECT_EQ(combo->view()->currentIndex().row(), m.highlighted);
        }
        if (m.current >= 0) {
            EXPECT_EQ(combo->currentText().toStdString(),
                      m.items[static_cast<std::size_t>(m.current)]);
        }
    }

    // OK, and the value stored.
    std::string saveAndRead(const PopupForm& f) {
        session->click(form, f.okButton);
        EXPECT_TRUE(session->finish());
        return f.stored();
    }

    testsupport::TempDir dir{/*enter=*/true};
    std::unique_ptr<qttest::QtSession> session;
    std::unique_ptr<Hands> hands;
    rt::Window* form = nullptr;
    std::function<QPoint()> arrowOf;
};

const Key kMoves[] = {Key::None, Key::Down,   Key::Up,       Key::Home,
                      Key::End,  Key::PageUp, Key::PageDown, Key::Letter};
const Key kCloses[] = {Key::Enter, Key::Return, Key::KeypadEnter, Key::Escape, Key::Tab};

// Every drop-down, opened by mouse and by keyboard, every move, every key that closes: the
// list chooses or closes, and the form stays open and unwritten; OK stores the last choice.
TEST_F(PopupKeys, KeysInAnOpenListActOnTheListAloneAndOkStoresTheChoice) {
    for (const PopupForm& f : popupForms()) {
        SCOPED_TRACE(f.name);
        QComboBox* combo = openForm(f);
        ASSERT_NE(combo, nullptr);
        PopupModel m;
        m.rows = static_cast<int>(f.items.size());
        m.items = f.items;
        m.current = combo->lineEdit() ? -1 : combo->currentIndex();
        int round = 0;
        for (bool byMouse : {true, false}) {
            for (std::size_t i = 0; i < std::size(kMoves); ++i) {
                // On an X server every move meets every key that closes, across the rounds;
                // offscreen, every pair.
                for (std::size_t j = 0; j < std::size(kCloses); ++j) {
                    if (popuptest::onX() && j != (i + (byMouse ? 0 : 2)) % std::size(kCloses))
                        continue;
                    const std::string step = std::string(byMouse ? "mouse" : "keyboard") + ", " +
                                             popuptest::name(kMoves[i]) + ", " +
                                             popuptest::name(kCloses[j]);
                    // The keyboard opens the list of a drop-down that has the keyboard.
                    if (byMouse || !m.focused || !combo->hasFocus()) {
                        openByMouse(combo, m);
                    } else {
                        openByKeyboard(combo);
                    }
                    if (HasFatalFailure() || IsSkipped()) return;
                    m.opened();
                    expectAsModel(m, combo, step + " (opened)");
                    if (kMoves[i] != Key::None) {
                        hands->key(kMoves[i], f.letter);
                        settle();
                        m.press(kMoves[i], f.letter);
                        expectAsModel(m, combo, step + " (moved)");
                    }
                    hands->key(kCloses[j], f.letter);
                    settle();
                    m.press(kCloses[j], f.letter);
                    expectAsModel(m, combo, step);
                    if (HasFatalFailure()) return;
                    ++round;
                }
            }
        }
        const std::string chosen =
            m.current >= 0 ? m.items[static_cast<std::size_t>(m.current)] : "";
        EXPECT_EQ(saveAndRead(f), chosen) << "after " << round << " rounds";
        TearDown();
        SetUp();
    }
}

// A spin box's field keeps the arrows, the page keys, Home, End and letters: its value steps,
// and the form stays open; OK stores the value shown.
TEST_F(PopupKeys, ASpinBoxKeepsItsKeys) {
    namespace Contact = windows::contact_form::ContactFormControl;
    session->start([] { withRequest(REQ::Insert, &UpdateMAIL); });
    form = session->shownTop();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(session->shownWindow(form), kPatience));
    auto* spin = qobject_cast<QSpinBox*>(session->widget(form, Contact::phoneExtension(0)));
    ASSERT_NE(spin, nullptr);
    hands->click(spin->findChild<QLineEdit*>(), QPoint(4, spin->height() / 2));
    settle();
    struct Step {
        Key key;
        int change;
    };
    const Step steps[] = {{Key::Up, 1},     {Key::Up, 1},         {Key::PageUp, 10},
                          {Key::Down, -1},  {Key::Home, 0},       {Key::End, 0},
                          {Key::Letter, 0}, {Key::PageDown, -10}, {Key::Up, 1}};
    int value = spin->value();
    for (const Step& s : steps) {
        hands->key(s.key, 'x');
        settle();
        value = std::clamp(value + s.change, spin->minimum(), spin->maximum());
        SCOPED_TRACE(popuptest::name(s.key));
        ASSERT_EQ(qttest::topWindow(), form) << "the form closed";
        EXPECT_EQ(spin->value(), value);
    }
    session->click(form, Contact::Ok);
    ASSERT_TRUE(session->finish());
    EXPECT_EQ(firstContact(MAI::EXT1), std::to_string(value));
}

// Random key sequences on a drop-down, the program sometimes still answering the last key
// when the next comes (no settling between them): after each settled step the widgets are
// as the model says, and OK stores the model's value. A failing seed is printed; more rounds
// with TOVIK_POPUP_ROUNDS.
TEST_F(PopupKeys, RandomKeysMatchTheModelOfThePopup) {
    const char* more = std::getenv("TOVIK_POPUP_ROUNDS");
    const int rounds = more ? std::max(1, std::atoi(more)) : 2;
    const std::vector<PopupForm> forms = popupForms();
    const Key keys[] = {Key::Down,   Key::Up,          Key::Home,   Key::End,
                        Key::PageUp, Key::PageDown,    Key::Letter, Key::Enter,
                        Key::Return, Key::KeypadEnter, Key::Escape, Key::Tab};
    for (int round = 0; round < rounds; ++round) {
        const unsigned seed = 6300 + static_cast<unsigned>(round);
        std::mt19937 random(seed);
        const PopupForm& f = forms[static_cast<std::size_t>(round) % forms.size()];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + f.name);
        QComboBox* combo = openForm(f);
        ASSERT_NE(combo, nullptr);
        PopupModel m;
        m.rows = static_cast<int>(f.items.size());
        m.items = f.items;
        m.current = combo->lineEdit() ? -1 : combo->currentIndex();
        std::string trail;
        for (int step = 0; step < 16; ++step) {
            if (!m.open) {
                const bool byKeyboard = m.focused && combo->hasFocus() && random() % 2 == 0;
                trail += byKeyboard ? " open(keyboard)" : " open(mouse)";
                if (byKeyboard)
                    openByKeyboard(combo);
                else
                    openByMouse(combo, m);
                if (HasFatalFailure() || IsSkipped()) return;
                m.opened();
            } else {
                const Key key = keys[random() % std::size(keys)];
                trail += std::string(" ") + popuptest::name(key);
                hands->key(key, f.letter);
                m.press(key, f.letter);
                // Now and then the next key comes before the program has answered this one.
                if (random() % 3 == 0 && m.open) continue;
                settle();
            }
            expectAsModel(m, combo, "keys:" + trail);
            if (HasFailure()) {
                std::cerr << "failing seed " << seed << " (" << f.name << "), keys:" << trail
                          << "\n";
                return;
            }
        }
        if (m.open) {
            hands->key(Key::Escape, f.letter);
            settle();
            m.press(Key::Escape, f.letter);
        }
        const std::string chosen =
            m.current >= 0 ? m.items[static_cast<std::size_t>(m.current)] : "";
        EXPECT_EQ(saveAndRead(f), chosen) << "seed " << seed << ", keys:" << trail;
        TearDown();
        SetUp();
    }
}

}  // namespace
