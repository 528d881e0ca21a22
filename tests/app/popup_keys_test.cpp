// Keys in an open pop-up of a form's control act on the pop-up alone, on the real widgets: a
// drop-down's list opened by the mouse or the keyboard, moved in with the arrows, Home, End,
// PgUp, PgDn and a letter, and closed by Enter, Return, keypad Enter, Escape or Tab, chooses
// or closes; the form neither closes nor writes, and the value chosen is the one stored after
// OK. A spin box's field keeps its keys the same way. Then random sessions of hundreds of
// steps, each from a printed seed, against a small model of the pop-ups as a user knows them.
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
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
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
#include "tests/support/round_budget.h"
#include "tests/support/temp_dir.h"

namespace {

using popuptest::Hands;
using popuptest::Key;

// A drop-down of a form: its control, its rows, a letter only one row begins with, and the
// text stored from it, read back from the record file after the session.
struct DropDown {
    const char* name;
    int control;
    std::vector<std::string> items;
    char letter;
    std::function<std::string()> stored;
};

// A form, how it opens, its drop-downs and its OK button.
struct PopupForm {
    const char* name;
    std::function<void()> open;  // on the application thread
    std::vector<DropDown> drops;
    int okButton;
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
        {"contact form",
         [] { withRequest(REQ::Insert, &UpdateMAIL); },
         {{"phone kind",
           Contact::phoneKind(0),
           {"Home Phone", "Work Phone", "Fax", "Cell Phone", "Beeper", "Data", "Voice Mail"},
           'c',
           [] { return firstContact(MAI::PHONE1); }}},
         Contact::Ok},
        {"invoice form",
         [] { withRequest(REQ::Insert, &UpdateInvoice); },
         {{"taxable", Invoice::Taxable, {"N", "Y"}, 'y', invoice(ORD::TAXABLE)},
          {"shipping type",
           Invoice::ShippingType,
           {"Mail", "UPS", "FedEx", "RPS", "Emory", "AirBorne", "E-Mail", "Internet", "Other"},
           'i',
           invoice(ORD::SHIPPINGTYPE)}},
         Invoice::Ok},
        {"area code form",
         [] { withRequest(REQ::Insert, &UpdateAreaCode); },
         {{"time zone (typed into)",
           Area::TimeZone,
           {"Atlantic", "Eastern", "Central", "Mountain", "Pacific"},
           'm',
           [] {
               AREACODE.open();
               AREACODE.set();
               std::string v =
                   AREACODE.next() == 0 ? std::string(rt::clip(ARE::TIMEZONE.text())) : "(none)";
               AREACODE.close();
               return v;
           }}},
         Area::Ok},
    };
}

// What the user sees of one drop-down: whether its list is open, the row highlighted in it,
// the value it shows, and whether it has the keyboard. The pop-up's own rules, as a user
// knows them, kept apart from the widgets.
struct PopupModel {
    int rows = 0;
    bool open = false;
    int highlighted = 0;
    int current = -1;  // -1: no value yet
    bool focused = false;
    bool typedInto = false;  // letters type into its field rather than choose a row
    std::vector<std::string> items;

    void opened() {
        open = true;
        focused = true;
        highlighted = current < 0 ? 0 : current;
    }
    int rowOf(char letter) const {
        for (int i = 0; i < rows; ++i)
            if (std::tolower(items[static_cast<std::size_t>(i)][0]) == letter) return i;
        return -1;
    }
    // A key pressed while the list is open: the list's alone.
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
                highlighted = rowOf(letter);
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
    // A key that reaches the closed drop-down with the keyboard (the window behind a list
    // that has closed): Alt+Down opens its list, a letter chooses the row it begins.
    void pressClosed(Key key, char letter) {
        if (open || !focused) return;
        if (key == Key::AltDown) opened();
        if (key == Key::Letter && !typedInto) current = rowOf(letter);
    }
    static bool closes(Key key) {
        return key == Key::Enter || key == Key::Return || key == Key::KeypadEnter ||
               key == Key::Escape || key == Key::Tab;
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

    // Each form's session starts on record files of its own: what one session stored is not
    // read back as the next one's.
    void SetUp() override {
        dir = std::make_unique<testsupport::TempDir>(/*enter=*/true);
        RegisterContactProcedures();
        RegisterReferenceProcedures();
        RegisterInvoiceProcedures();
        invoicetest::makeInvoices({});
        GLO::SalesTaxRate = rt::Decimal("0.065");
        session = std::make_unique<qttest::QtSession>();
        hands = popuptest::makeHands(*session);
    }

    void TearDown() override {
        // A session that failed midway still ends: its program must not outlive the test.
        if (session) {
            EXPECT_TRUE(session->finish()) << "the program did not end";
        }
        hands.reset();
        session.reset();
        dir.reset();
    }

    // Failures recorded so far in this test (a seed's session fails when this grows).
    static int failures() {
        const testing::TestResult* result =
            testing::UnitTest::GetInstance()->current_test_info()->result();
        int failed = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            if (result->GetTestPartResult(i).failed()) ++failed;
        return failed;
    }

    // Opens `f`'s form; its drop-downs, in the order of `f.drops`.
    std::vector<QComboBox*> openForm(const PopupForm& f) {
        session->start(f.open);
        form = session->shownTop();
        if (!form) return {};
        // Clicked only once the window system has placed the form and given it the keyboard.
        if (QWidget* frame = session->shownWindow(form)) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame, kPatience))
                << "the form never took the keyboard";
        }
        std::vector<QComboBox*> combos;
        for (const DropDown& d : f.drops) {
            combos.push_back(qobject_cast<QComboBox*>(session->widget(form, d.control)));
            if (!combos.back()) return {};
        }
        return combos;
    }

    // The models of `f`'s drop-downs as the form opened them.
    static std::vector<PopupModel> modelsOf(const PopupForm& f,
                                            const std::vector<QComboBox*>& combos) {
        std::vector<PopupModel> models;
        for (std::size_t i = 0; i < f.drops.size(); ++i) {
            PopupModel m;
            m.items = f.drops[i].items;
            m.rows = static_cast<int>(m.items.size());
            m.typedInto = combos[i]->lineEdit() != nullptr;
            m.current = m.typedInto ? -1 : combos[i]->currentIndex();
            models.push_back(m);
        }
        return models;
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
            // A typed-into drop-down starts blank: the arrow opens its list.
            hands->click(combo, combo->lineEdit() ? QPoint(combo->width() - 6, combo->height() / 2)
                                                  : combo->rect().center());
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

    // OK, and the values stored, one a drop-down.
    std::vector<std::string> saveAndRead(const PopupForm& f) {
        session->click(form, f.okButton);
        EXPECT_TRUE(session->finish());
        std::vector<std::string> stored;
        for (const DropDown& d : f.drops)
            stored.push_back(d.stored());
        return stored;
    }
    // What OK should store: the model's values.
    static std::vector<std::string> chosen(const std::vector<PopupModel>& models) {
        std::vector<std::string> values;
        for (const PopupModel& m : models)
            values.push_back(m.current >= 0 ? m.items[static_cast<std::size_t>(m.current)] : "");
        return values;
    }

    // One random session of `f` from `seed` (see RandomSessionsMatchTheModelOfThePopups);
    // false once the program differs from the model, the keys so far printed.
    bool playSession(unsigned seed, const PopupForm& f) {
        const int failedBefore = failures();
        const auto failed = [&] { return failures() > failedBefore; };
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + f.name);
        // Through an X server each step waits for the server's round trip.
        const int steps = popuptest::onX() ? 150 : 400;
        const Key inList[] = {Key::Down,   Key::Up,          Key::Home,   Key::End,
                              Key::PageUp, Key::PageDown,    Key::Letter, Key::Enter,
                              Key::Return, Key::KeypadEnter, Key::Escape, Key::Tab};
        std::mt19937 random(seed);
        const std::vector<QComboBox*> combos = openForm(f);
        if (combos.empty()) {
            ADD_FAILURE() << "the form's drop-downs were not found";
            return false;
        }
        std::vector<PopupModel> models = modelsOf(f, combos);
        const int drops = static_cast<int>(models.size());
        std::string trail;
        const auto openOne = [&]() -> int {
            for (int d = 0; d < drops; ++d)
                if (models[static_cast<std::size_t>(d)].open) return d;
            return -1;
        };
        const auto withKeyboard = [&]() -> int {
            for (int d = 0; d < drops; ++d)
                if (models[static_cast<std::size_t>(d)].focused) return d;
            return -1;
        };
        // A key that reaches the form: the open list's, or the drop-down with the keyboard.
        const auto modelKey = [&](Key key) {
            const int open = openOne();
            const int d = open >= 0 ? open : withKeyboard();
            if (d < 0) return;
            PopupModel& m = models[static_cast<std::size_t>(d)];
            const char letter = f.drops[static_cast<std::size_t>(d)].letter;
            if (open >= 0)
                m.press(key, letter);
            else
                m.pressClosed(key, letter);
        };
        const auto typeKey = [&](Key key) {
            const int open = openOne();
            const int d = open >= 0 ? open : std::max(0, withKeyboard());
            trail += std::string(" ") + popuptest::name(key);
            hands->key(key, f.drops[static_cast<std::size_t>(d)].letter);
            modelKey(key);
        };
        // Keys typed into the form behind a list that has just closed, before the program has
        // answered: the keyboard is on that drop-down.
        const auto typeAhead = [&](int d) {
            trail += " [ahead:";
            const bool letters = !models[static_cast<std::size_t>(d)].typedInto;
            switch (random() % (letters ? 4 : 2)) {
                case 0:
                    typeKey(Key::AltDown);
                    break;
                case 1:
                    typeKey(Key::AltDown);
                    typeKey(Key::Letter);  // in the list it opened
                    break;
                case 2:
                    typeKey(Key::Letter);
                    break;
                default:
                    typeKey(Key::Letter);
                    typeKey(Key::AltDown);
                    break;
            }
            trail += "]";
        };
        for (int step = 0; step < steps; ++step) {
            const int open = openOne();
            if (open < 0) {
                const int has = withKeyboard();
                const unsigned roll = random() % 4;
                if (has >= 0 && roll == 0 && combos[static_cast<std::size_t>(has)]->hasFocus()) {
                    trail += " open(keyboard)";
                    openByKeyboard(combos[static_cast<std::size_t>(has)]);
                    if (failed()) return false;
                    models[static_cast<std::size_t>(has)].opened();
                } else if (has >= 0 && roll == 1 &&
                           !models[static_cast<std::size_t>(has)].typedInto) {
                    typeKey(Key::Letter);
                    settle();
                } else {
                    const int d = static_cast<int>(random() % static_cast<unsigned>(drops));
                    trail += std::string(" open(mouse, ") +
                             f.drops[static_cast<std::size_t>(d)].name + ")";
                    openByMouse(combos[static_cast<std::size_t>(d)],
                                models[static_cast<std::size_t>(d)]);
                    if (failed() || IsSkipped()) return !failed();
                    for (PopupModel& m : models)
                        m.focused = false;
                    models[static_cast<std::size_t>(d)].opened();
                }
            } else {
                const Key key = inList[random() % std::size(inList)];
                const char letter = f.drops[static_cast<std::size_t>(open)].letter;
                if (!PopupModel::closes(key)) {
                    typeKey(key);
                    // Now and then the next key comes before the program has answered this one.
                    if (random() % 3 == 0) continue;
                } else {
                    switch (random() % 4) {
                        case 0:  // pressed and let go
                            typeKey(key);
                            break;
                        case 1:  // keys typed ahead behind it
                            typeKey(key);
                            typeAhead(open);
                            break;
                        default: {  // let go only after the list closed
                            trail += std::string(" hold ") + popuptest::name(key);
                            hands->press(key, letter);
                            modelKey(key);
                            settle();
                            for (int d = 0; d < drops; ++d)
                                expectAsModel(models[static_cast<std::size_t>(d)],
                                              combos[static_cast<std::size_t>(d)], "keys:" + trail);
                            if (random() % 2 == 0) typeAhead(open);
                            trail += std::string(" let go ") + popuptest::name(key);
                            hands->letGo(key, letter);
                            break;
                        }
                    }
                }
            }
            settle();
            for (int d = 0; d < drops; ++d)
                expectAsModel(models[static_cast<std::size_t>(d)],
                              combos[static_cast<std::size_t>(d)], "keys:" + trail);
            if (failed()) {
                std::cerr << "keys:" << trail << std::endl;
                return false;
            }
        }
        if (const int open = openOne(); open >= 0) {
            hands->key(Key::Escape);
            settle();
            models[static_cast<std::size_t>(open)].press(Key::Escape, 'a');
        }
        EXPECT_EQ(saveAndRead(f), chosen(models)) << "keys:" << trail;
        return !failed();
    }

    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<qttest::QtSession> session;
    std::unique_ptr<Hands> hands;
    rt::Window* form = nullptr;
};

const Key kMoves[] = {Key::None, Key::Down,   Key::Up,       Key::Home,
                      Key::End,  Key::PageUp, Key::PageDown, Key::Letter};
const Key kCloses[] = {Key::Enter, Key::Return, Key::KeypadEnter, Key::Escape, Key::Tab};

// Every drop-down, opened by mouse and by keyboard, every move, every key that closes: the
// list chooses or closes, and the form stays open and unwritten; OK stores the last choice.
TEST_F(PopupKeys, KeysInAnOpenListActOnTheListAloneAndOkStoresTheChoice) {
    for (const PopupForm& f : popupForms()) {
        SCOPED_TRACE(f.name);
        const std::vector<QComboBox*> combos = openForm(f);
        ASSERT_FALSE(combos.empty());
        std::vector<PopupModel> models = modelsOf(f, combos);
        int round = 0;
        for (std::size_t d = 0; d < f.drops.size(); ++d) {
            SCOPED_TRACE(f.drops[d].name);
            QComboBox* combo = combos[d];
            PopupModel& m = models[d];
            for (bool byMouse : {true, false}) {
                for (std::size_t i = 0; i < std::size(kMoves); ++i) {
                    // On an X server every move meets every key that closes, across the
                    // rounds; offscreen, every pair.
                    for (std::size_t j = 0; j < std::size(kCloses); ++j) {
                        if (popuptest::onX() && j != (i + (byMouse ? 0 : 2)) % std::size(kCloses))
                            continue;
                        const std::string step = std::string(byMouse ? "mouse" : "keyboard") +
                                                 ", " + popuptest::name(kMoves[i]) + ", " +
                                                 popuptest::name(kCloses[j]);
                        // The keyboard opens the list of a drop-down that has the keyboard.
                        if (byMouse || !m.focused || !combo->hasFocus()) {
                            openByMouse(combo, m);
                        } else {
                            openByKeyboard(combo);
                        }
                        if (HasFatalFailure() || IsSkipped()) return;
                        for (PopupModel& other : models)
                            other.focused = false;
                        m.opened();
                        expectAsModel(m, combo, step + " (opened)");
                        if (kMoves[i] != Key::None) {
                            hands->key(kMoves[i], f.drops[d].letter);
                            settle();
                            m.press(kMoves[i], f.drops[d].letter);
                            expectAsModel(m, combo, step + " (moved)");
                        }
                        hands->key(kCloses[j], f.drops[d].letter);
                        settle();
                        m.press(kCloses[j], f.drops[d].letter);
                        expectAsModel(m, combo, step);
                        if (HasFatalFailure()) return;
                        ++round;
                    }
                }
            }
        }
        EXPECT_EQ(saveAndRead(f), chosen(models)) << "after " << round << " rounds";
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

// Seeds whose sessions once failed, and the fault each found; played first on every run.
// A failing seed is printed: keep it here.
struct KeptSeed {
    unsigned seed;
    const char* found;
};
const KeptSeed kKeptSeeds[] = {
    {6300,
     "a letter typed into the closed drop-down just before its list opened was still part of "
     "the list's own letter search, so the next letter in the open list found nothing"},
    {6301, "none: played since the first version of the search"},
    {3586027967,
     "on an X server, Alt+Down and a letter typed right behind the Escape that closed a list "
     "reached the closed list and were lost: the list did not open again"},
    {3883029019,
     "a drop-down with no value opened its list on the first row the first time only: after "
     "a row was highlighted and the list closed by Escape, it opened with no row highlighted"},
    {3481955641, "as 3883029019, the list opened again by the mouse"},
    {2682972451, "as 3883029019, the key the list closed on let go after it closed"},
};

// Random seeds played after the kept ones: at least two, more while the test (kept seeds
// included) is within its time; a busy machine plays fewer.
constexpr int kLeastRandomSeeds = 2;
constexpr int kMostRandomSeeds = 12;
constexpr std::chrono::seconds kRandomSeedsBudget{75};

// Seeded random sessions of hundreds of steps on each form's drop-downs: lists opened by the
// mouse and the keyboard, one drop-down after another, keys in the open list (the next now and
// then before the program has answered the last), the key a list closed on let go only after
// it closed, and keys typed ahead into the form behind a list as it closes (Alt+Down opening
// a list again, a letter choosing a row). After each settled step the widgets are as the
// model says, and OK stores the model's values. Each session prints its seed first; the
// first failing session ends the test, its seed printed. TOVIK_POPUP_SEEDS="s1 s2 ..." plays
// those seeds alone; TOVIK_POPUP_ROUNDS=n plays n random seeds after the kept ones.
TEST_F(PopupKeys, RandomSessionsMatchTheModelOfThePopups) {
    const std::vector<PopupForm> forms = popupForms();
    std::random_device device;
    std::vector<unsigned> asked;
    const char* askedSeeds = std::getenv("TOVIK_POPUP_SEEDS");
    if (askedSeeds) {
        std::istringstream in(askedSeeds);
        for (unsigned seed; in >> seed;)
            asked.push_back(seed);
    } else {
        for (const KeptSeed& kept : kKeptSeeds)
            asked.push_back(kept.seed);
    }
    const char* rounds = std::getenv("TOVIK_POPUP_ROUNDS");
    const int count = rounds ? std::max(0, std::atoi(rounds)) : 0;
    testsupport::RoundBudget random =
        askedSeeds ? testsupport::RoundBudget(0, 0, std::chrono::seconds(0))
        : rounds
            ? testsupport::RoundBudget(count, count, std::chrono::seconds(0))
            : testsupport::RoundBudget(kLeastRandomSeeds, kMostRandomSeeds, kRandomSeedsBudget);
    int played = 0;
    for (std::size_t next = 0;; ++next) {
        unsigned seed = 0;
        if (next < asked.size()) {
            seed = asked[next];
        } else if (random.another()) {
            seed = device();
        } else {
            break;
        }
        const PopupForm& f = forms[seed % forms.size()];
        std::cout << "popup keys: seed " << seed << " (" << f.name << ")" << std::endl;
        const bool matched = playSession(seed, f);
        if (IsSkipped()) return;
        if (!matched) {
            std::cerr << "failing seed " << seed << " (" << f.name
                      << "): keep it in kKeptSeeds; replay it with TOVIK_POPUP_SEEDS=" << seed
                      << std::endl;
            return;
        }
        ++played;
        TearDown();
        SetUp();
    }
    std::cout << "popup keys: " << played << " sessions matched the model" << std::endl;
}

}  // namespace
