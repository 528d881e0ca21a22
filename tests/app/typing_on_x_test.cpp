// The program on a real X server with a window manager, typed at as a fast typist types:
// keys reach the program through the X server (XTEST) while its windows open, take the
// keyboard and close, and what the program stored is compared with what was typed.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "checks/blank_checks_window.h"
#include "checks/check_register_window.h"
#include "checks/checks_to_print_window.h"
#include "checks/monthly_drafts_window.h"
#include "contacts/contact_form_window.h"
#include "contacts/contacts_list_window.h"
#include "data_exchange/import_export_menu_window.h"
#include "followups/appointments_list_window.h"
#include "followups/follow_ups_list_window.h"
#include "frame/codes.h"
#include "frame/report_destination_window.h"
#include "frame/report_preview_window.h"
#include "frame/tagging.h"
#include "information/help_list_window.h"
#include "information/information_list_window.h"
#include "invoices/company_chooser_window.h"
#include "invoices/invoice_form_window.h"
#include "invoices/invoice_list_window.h"
#include "invoices/invoice_memo_window.h"
#include "labels/business_card_list_window.h"
#include "records/company.h"
#include "records/informat.h"
#include "records/mail.h"
#include "records/orders.h"
#include "reference/area_code_list_window.h"
#include "reference/web_list_window.h"
#include "reference/zip_list_window.h"
#include "runtime/qt/key_routing.h"
#include "runtime/text/fixed_text.h"
#include "shell/main_menu_window.h"
#include "tests/app/program_on_x.h"
#include "tests/app/x_server.h"
#include "tests/app/x_user.h"
#include "tests/invoices/invoice_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using xtest::alt;
using xtest::key;
using xtest::Strokes;
namespace Menu = windows::main_menu::MenuControl;
namespace List = windows::contacts_list::ContactsControl;
namespace Form = windows::contact_form::ContactFormControl;

// How long the test waits for the program to answer: a busy machine may take seconds.
constexpr auto kPatience = 30s;

// The pauses between a command and the keys behind it, in milliseconds.
constexpr int kDelays[] = {0, 10, 20, 30, 60};

void pause(std::chrono::milliseconds t) {
    std::this_thread::sleep_for(t);
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// `field` of every record of `file`, as stored, in record order.
std::vector<std::string> stored(rt::RecordFile& file, const rt::Field& field) {
    std::vector<std::string> values;
    if (file.open() != 0) return values;
    file.set();
    while (file.next() == 0)
        values.emplace_back(rt::clip(field.text()));
    file.close();
    return values;
}

class TypingOnX : public testing::Test {
  public:
    void SetUp() override {
        server = std::make_unique<xtest::XServer>();
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = std::make_unique<QApplication>(argc, argv);
        user = std::make_unique<xtest::XUser>(server->display());
        places = std::make_unique<xtest::ControlPlaces>();
    }

    void TearDown() override {
        // What the program said, for the reader of a failure.
        if (HasFailure() && program) {
            const std::string log = program->log();
            std::cerr << "--- the program's output (end):\n"
                      << log.substr(log.size() > 20000 ? log.size() - 20000 : 0) << "\n";
        }
        program.reset();
        places.reset();
        app.reset();
        user.reset();
        server.reset();
    }

    void start() { program = std::make_unique<xtest::ProgramOnX>(*server, *user, dir.path()); }

    xtest::Point centre(xtest::WindowId w, const rt::WindowStructure& structure, int control) {
        return places->centre(*user, w, structure, control);
    }

    // The contacts list, opened with the main menu's first tool button.
    xtest::WindowId openContacts() {
        user->click(centre(program->mainMenu(), windows::main_menu::menuWindow(), Menu::Names));
        const xtest::WindowId list =
            user->waitForTitle(windows::contacts_list::contactsWindow().title);
        EXPECT_TRUE(list && user->waitActive(list));
        return list;
    }

    // Waits until `w` has the keyboard again; a form or box left open by lost keys is
    // cancelled on the way (and the case fails by what it stored).
    bool backTo(xtest::WindowId w) {
        return backTo([&](std::chrono::milliseconds wait) { return user->waitActive(w, wait); });
    }
    // The same for the window titled `title` (the window may be a new one).
    bool backTo(const std::string& title) {
        return backTo([&](std::chrono::milliseconds wait) {
            const xtest::WindowId w = user->waitForTitle(title, wait);
            return w && user->waitActive(w, wait);
        });
    }
    bool backTo(const std::function<bool(std::chrono::milliseconds)>& back) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (back(attempt == 0 ? kPatience : 2s)) {
                pause(150ms);
                return true;
            }
            user->type({key(XK_Escape)});
            pause(400ms);
            user->type({"y"});
        }
        return false;
    }

    // The windows shown, bottom to top, and the one with the keyboard: for a failure's reader.
    std::string scene() {
        std::string text = "windows:";
        for (const xtest::WindowId w : user->windows())
            if (user->shown(w)) text += " \"" + user->title(w) + "\"";
        return text + "; active: \"" + user->title(user->active()) + "\"";
    }

    // The box titled `title`, once it has the keyboard; 0 when none comes.
    xtest::WindowId waitBox(const std::string& title) {
        const xtest::WindowId box = user->waitForTitle(title, kPatience);
        return box && user->waitActive(box, kPatience) ? box : 0;
    }

    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    testsupport::TempDir dir{/*enter=*/true};
    std::unique_ptr<xtest::XServer> server;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<xtest::XUser> user;
    std::unique_ptr<xtest::ControlPlaces> places;
    std::unique_ptr<xtest::ProgramOnX> program;
};

// A contact as stored: first name, last name, company and appointment type.
std::vector<std::string> storedContacts() {
    std::vector<std::string> first = stored(MAIL, MAI::FIRSTNAME);
    std::vector<std::string> last = stored(MAIL, MAI::LASTNAME);
    std::vector<std::string> company = stored(MAIL, MAI::COMPANYNAME);
    std::vector<std::string> appointment = stored(MAIL, MAI::APPOITMENTTYPE);
    std::vector<std::string> all;
    for (std::size_t i = 0; i < first.size(); ++i)
        all.push_back(first[i] + "|" + last[i] + "|" + company[i] + "|" + appointment[i]);
    return sorted(all);
}

// True once `done` is; false when it is not within `wait`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        pause(20ms);
    }
    return true;
}

// The window a row of the table of commands starts from and comes back to.
enum class Home { Contacts, Menu, Information };

// Keys typed from a window, a command among them, and the records they leave. `tag` makes
// each typing's records its own.
struct CommandRow {
    const char* name;
    Home home;
    std::function<Strokes(const std::string& tag)> keys;
    std::function<std::vector<std::string>(const std::string& tag)> records;
};

void PrintTo(const CommandRow& row, std::ostream* out) {
    *out << row.name;
}

std::vector<std::string> one(std::string record) {
    return {std::move(record)};
}

const CommandRow kCommandRows[] = {
    {"alt_letter", Home::Contacts,
     [](const std::string& tag) {
         return Strokes{alt('a'), "Ann" + tag, key(XK_Return)};
     },
     [](const std::string& tag) { return one("Ann" + tag + "|||"); }},
    {"insert", Home::Contacts,
     [](const std::string& tag) {
         return Strokes{key(XK_Insert), "Ivy" + tag, key(XK_Return)};
     },
     [](const std::string& tag) { return one("Ivy" + tag + "|||"); }},
    // The keys behind the Enter that saves the first contact add the second.
    {"enter", Home::Contacts,
     [](const std::string& tag) {
         return Strokes{alt('a'), "Eve" + tag, key(XK_Return),
                        alt('a'), "Eli" + tag, key(XK_Return)};
     },
     [](const std::string& tag) {
         return std::vector<std::string>{"Eve" + tag + "|||", "Eli" + tag + "|||"};
     }},
    // The sheet's tabs by the keyboard: back to the tab bar, on to the third tab, into its
    // first entry.
    {"tab_change", Home::Contacts,
     [](const std::string& tag) {
         return Strokes{alt('a'),    xtest::shift(XK_Tab), key(XK_Right), key(XK_Right),
                        key(XK_Tab), "Lunch" + tag,        key(XK_Return)};
     },
     [](const std::string& tag) { return one("|||Lunch" + tag); }},
    {"text_with_tabs", Home::Contacts,
     [](const std::string& tag) {
         return Strokes{alt('a'), "Fay" + tag + "\tLee" + tag + "\tAcme" + tag, key(XK_Return)};
     },
     [](const std::string& tag) { return one("Fay" + tag + "|Lee" + tag + "|Acme" + tag + "|"); }},
    // The menu's letter and its item's, then Enter on the "+" of the list that opens (where
    // it starts) for a new text, and Escape back to the menu.
    {"menu_choice", Home::Menu,
     [](const std::string& tag) {
         return Strokes{alt('i'),       "i",           key(XK_Return), "Info" + tag,
                        key(XK_Return), key(XK_Escape)};
     },
     [](const std::string& tag) { return one("Info" + tag); }},
    // Escape closes the list; the keys behind it open it again from the menu and add a text.
    {"escape", Home::Information,
     [](const std::string& tag) {
         return Strokes{key(XK_Escape), alt('i'), "i", key(XK_Return), "Esc" + tag, key(XK_Return)};
     },
     [](const std::string& tag) { return one("Esc" + tag); }},
};

class CommandsOnX : public TypingOnX, public testing::WithParamInterface<CommandRow> {
  protected:
    // The row's window, opened as a user does; its title.
    std::string openHome(Home home) {
        switch (home) {
            case Home::Contacts:
                openContacts();
                return windows::contacts_list::contactsWindow().title;
            case Home::Menu:
                return windows::main_menu::menuWindow().title;
            case Home::Information: {
                user->type({alt('i')});
                pause(300ms);
                user->type({"i"});
                const std::string title = windows::information_list::informationListWindow().title;
                const xtest::WindowId list = user->waitForTitle(title);
                EXPECT_TRUE(list && user->waitActive(list));
                return title;
            }
        }
        return {};
    }

    std::vector<std::string> storedNow(Home home) {
        return home == Home::Contacts ? storedContacts()
                                      : sorted(stored(INFORMAT, INF::INFORMATIONFILE));
    }
};

// A command typed and, behind it after each pause (and between the keys), the keys meant for
// the window it leaves on top: what they store is what was typed. The row's window has the
// keyboard again when the typing has been answered (its records stored: the window may come
// back on the way, too).
TEST_P(CommandsOnX, KeysTypedBehindTheCommandReachTheWindowItLeavesOnTop) {
    const CommandRow& row = GetParam();
    start();
    const std::string home = openHome(row.home);
    std::vector<std::string> expected;
    for (int delay : kDelays) {
        SCOPED_TRACE(std::to_string(delay) + " ms");
        // Short, so that the longest record still fits its 15-character fields.
        const std::string tag = std::to_string(delay) + std::string(row.name, 2);
        const Strokes keys = row.keys(tag);
        const std::vector<xtest::Stroke>& all = keys.all();
        user->type({all.front()});
        pause(std::chrono::milliseconds(delay));
        Strokes rest;
        for (std::size_t i = 1; i < all.size(); ++i)
            rest += all[i];
        user->type(rest, std::chrono::milliseconds(delay));
        const std::vector<std::string> records = row.records(tag);
        expected.insert(expected.end(), records.begin(), records.end());
        waitUntil(
            [&] {
                const std::vector<std::string> now = storedNow(row.home);
                return std::all_of(records.begin(), records.end(), [&](const std::string& r) {
                    return std::find(now.begin(), now.end(), r) != now.end();
                });
            },
            kPatience);
        ASSERT_TRUE(backTo(home)) << "the program did not come back; it stored "
                                  << testing::PrintToString(storedNow(row.home));
    }
    EXPECT_EQ(storedNow(row.home), sorted(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandsOnX, testing::ValuesIn(kCommandRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A typist on a German keyboard, where "ê" and "á" are typed with dead keys ("^" then "e",
// "´" then "a"): a command, a pause behind it, then names at 15 to 30 ms a key, as a fast
// typist types.
class GermanTypist {
  public:
    GermanTypist(xtest::XUser& user, std::chrono::milliseconds pause)
        : user_(user), pause_(pause) {}

    void command(const Strokes& keys) {
        user_.type(keys);
        pause(pause_);
    }
    void name(const std::string& tag) {
        const Strokes keys{key(XK_dead_circumflex), "e", tag, key(XK_dead_acute), "a"};
        for (const xtest::Stroke& s : keys.all()) {
            user_.type({s});
            pause(std::chrono::milliseconds(15 + 5 * (++strokes_ % 4)));
        }
    }
    // The name as stored: Windows-1252, the composed letters in their places.
    static std::string stored(const std::string& tag) { return "\xEA" + tag + "\xE1|||"; }

  private:
    xtest::XUser& user_;
    std::chrono::milliseconds pause_;
    int strokes_ = 0;
};

struct GermanRow {
    const char* name;
    std::function<void(GermanTypist&, const std::string& tag)> play;
    std::function<std::vector<std::string>(const std::string& tag)> records;
};

void PrintTo(const GermanRow& row, std::ostream* out) {
    *out << row.name;
}

const GermanRow kGermanRows[] = {
    {"alt_letter",
     [](GermanTypist& t, const std::string& tag) {
         t.command({alt('a')});
         t.name(tag);
         t.command({key(XK_Return)});
     },
     [](const std::string& tag) { return one(GermanTypist::stored(tag)); }},
    {"insert",
     [](GermanTypist& t, const std::string& tag) {
         t.command({key(XK_Insert)});
         t.name(tag);
         t.command({key(XK_Return)});
     },
     [](const std::string& tag) { return one(GermanTypist::stored(tag)); }},
    // The keys behind the Enter that saves the first contact add the second.
    {"enter",
     [](GermanTypist& t, const std::string& tag) {
         t.command({alt('a')});
         t.name(tag + "E");
         t.command({key(XK_Return)});
         t.command({alt('a')});
         t.name(tag + "F");
         t.command({key(XK_Return)});
     },
     [](const std::string& tag) {
         return std::vector<std::string>{GermanTypist::stored(tag + "E"),
                                         GermanTypist::stored(tag + "F")};
     }},
};

class GermanCommandsOnX : public TypingOnX, public testing::WithParamInterface<GermanRow> {
  public:
    void SetUp() override {
        TypingOnX::SetUp();
        server->useLayout("de");
        user = std::make_unique<xtest::XUser>(server->display());  // reads the new layout
    }
};

// On a German layout, names begun and ended with dead keys typed behind a command, after each
// pause: they are stored exactly as typed, each composed letter in its place.
TEST_P(GermanCommandsOnX, NamesTypedWithDeadKeysBehindACommandAreStoredAsTyped) {
    const GermanRow& row = GetParam();
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    std::vector<std::string> expected;
    for (int delay : {0, 10, 30, 60}) {
        SCOPED_TRACE(std::to_string(delay) + " ms");
        const std::string tag = "K" + std::to_string(delay) + std::string(row.name, 1);
        GermanTypist typist(*user, std::chrono::milliseconds(delay));
        row.play(typist, tag);
        const std::vector<std::string> records = row.records(tag);
        expected.insert(expected.end(), records.begin(), records.end());
        waitUntil(
            [&] {
                const std::vector<std::string> now = storedContacts();
                return std::all_of(records.begin(), records.end(), [&](const std::string& r) {
                    return std::find(now.begin(), now.end(), r) != now.end();
                });
            },
            kPatience);
        ASSERT_TRUE(backTo(list)) << "the program did not come back; it stored "
                                  << testing::PrintToString(storedContacts());
    }
    EXPECT_EQ(storedContacts(), sorted(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, GermanCommandsOnX, testing::ValuesIn(kGermanRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Contacts of these first names, stored before the program starts.
void makeContacts(const std::vector<std::string>& names) {
    MAIL.create();
    MAIL.open();
    for (const std::string& name : names) {
        MAIL.clear();
        MAI::FIRSTNAME.setText(name);
        MAIL.add();
    }
    MAIL.close();
}

// When the answer to a box is typed: right behind the command that asked for the box (before
// it shows), as soon as it shows (in the same burst), or after the user has seen it (a pause).
enum class Answer { Before, AsItShows, AfterAPause };

// How a box was asked for, and when its answer was typed.
struct BoxCase {
    bool byClick;  // a click on the button, or its key
    Answer answer;
};

std::string describe(const BoxCase& c) {
    const char* when[] = {"before it showed", "as it showed", "after a pause"};
    return std::string(c.byClick ? "click" : "key") + ", answer typed " +
           when[static_cast<int>(c.answer)];
}

constexpr BoxCase kBoxCases[] = {{false, Answer::Before},      {false, Answer::AsItShows},
                                 {false, Answer::AfterAPause}, {true, Answer::Before},
                                 {true, Answer::AsItShows},    {true, Answer::AfterAPause}};

// An answer typed before the box showed or as it showed is in the burst of the command that
// asked for it only when the server stamped it less than the program's pause between bursts
// behind the command. That depends on how soon the box showed, which a busy machine can
// delay: each such case reads the server's clock before its command and once its answer is
// typed, and a try whose answer came later did not try the case (its keys may answer the box,
// as a user's would after a pause); it is tried again, up to kTries times.
constexpr int kTries = 6;

// Cases of `name` that no try could type within the burst, said as the test's end: it is then
// skipped, not passed, and says which.
class BurstTries {
  public:
    explicit BurstTries(xtest::XUser& user) : user_(user) {}

    // Before the command.
    void commandGiven() { from_ = user_.serverTime(); }
    // Once the answer is typed: whether it was typed within the command's burst.
    bool answeredWithinTheBurst() {
        last_ = user_.serverTime() - from_;
        return last_ < rt::qt::KeyRouter::kBurstPause;
    }
    // After try `attempt` (from 1) of `c` that was not within the burst: true to try again.
    bool again(const BoxCase& c, int attempt) {
        std::cout << describe(c) << ": try " << attempt << " typed its answer " << last_
                  << " ms behind the command, not within its burst\n";
        if (attempt < kTries) return true;
        untried_ += (untried_.empty() ? "" : "; ") + describe(c);
        return false;
    }
    // What no try reached; empty when every case was tried.
    const std::string& untried() const { return untried_; }

  private:
    xtest::XUser& user_;
    unsigned long from_ = 0;
    unsigned long last_ = 0;
    std::string untried_;
};

// "Confirm Delete" from the contacts list, by its Delete key or a click on "&Delete", with
// Tab and Space typed behind (Tab to OK, Space presses it): typed before the box shows or as
// it shows, in the burst that asked for it, they answer nothing and the record stays; typed
// after a pause, they delete it.
TEST_F(TypingOnX, ConfirmDeleteTakesNoKeyOfTheBurstThatAskedForItHoweverItWasAskedFor) {
    // Enough for every try to delete one.
    std::vector<std::string> names;
    for (int i = 0; i < 4 * kTries + 2; ++i)
        names.push_back("Name" + std::to_string(i));
    makeContacts(names);
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    std::size_t contacts = names.size();
    BurstTries tries(*user);
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(describe(c));
        const Strokes answer{key(XK_Tab), key(XK_space)};
        for (int attempt = 1;; ++attempt) {
            tries.commandGiven();
            if (c.byClick) {
                user->click(centre(list, windows::contacts_list::contactsWindow(), List::Delete));
            } else {
                user->type({key(XK_Delete)});
            }
            if (c.answer == Answer::Before) user->type(answer);
            const xtest::WindowId box = waitBox("Confirm Delete");
            ASSERT_TRUE(box) << "no box; " << stored(MAIL, MAI::FIRSTNAME).size() << " contacts; "
                             << scene();
            bool tried = true;
            if (c.answer == Answer::AfterAPause) {
                pause(700ms);
                user->type(answer);
                --contacts;
            } else {
                if (c.answer == Answer::AsItShows) user->type(answer);
                tried = tries.answeredWithinTheBurst();
                if (tried) {
                    pause(700ms);
                    EXPECT_TRUE(user->shown(box))
                        << "keys typed right behind the command answered it";
                    user->type({key(XK_Escape)});  // Cancel, seen and answered
                } else if (!user->waitGone(box, 2s)) {
                    user->type({key(XK_Escape)});
                }
            }
            ASSERT_TRUE(backTo(list));
            if (!tried) contacts = stored(MAIL, MAI::FIRSTNAME).size();
            EXPECT_EQ(stored(MAIL, MAI::FIRSTNAME).size(), contacts);
            if (tried || !tries.again(c, attempt)) break;
        }
    }
    if (!tries.untried().empty())
        GTEST_SKIP() << "not tried, the box showing too late on this machine: " << tries.untried();
}

// "Update Cancelled" ("Are you sure you want to cancel?") from a contact form typed into, by
// Escape or a click on "Cancel", with "y" typed behind: typed before the box shows or as it
// shows, it answers nothing (the user then answers No and saves with Enter, and the contact
// is stored); typed after a pause, it leaves the form unsaved.
TEST_F(TypingOnX, UpdateCancelledTakesNoKeyOfTheBurstThatAskedForItHoweverItWasAskedFor) {
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    std::vector<std::string> saved;
    int n = 0;
    BurstTries tries(*user);
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(describe(c));
        for (int attempt = 1;; ++attempt) {
            const std::string name = "Cancel" + std::to_string(++n);
            user->type({alt('a')});
            const xtest::WindowId form = user->waitNewActive({list});
            ASSERT_TRUE(form);
            user->type({name});
            pause(300ms);
            tries.commandGiven();
            if (c.byClick) {
                user->click(centre(form, windows::contact_form::contactFormWindow(), Form::Cancel));
            } else {
                user->type({key(XK_Escape)});
            }
            if (c.answer == Answer::Before) user->type({"y"});
            const xtest::WindowId box = waitBox("Update Cancelled");
            ASSERT_TRUE(box) << scene();
            if (c.answer == Answer::AsItShows) user->type({"y"});
            const bool tried = c.answer == Answer::AfterAPause || tries.answeredWithinTheBurst();
            // Not tried: the "y" may have answered the box, as a user's after a pause.
            const bool answered = !tried && user->waitGone(box, 2s);
            if (tried) pause(700ms);
            if (c.answer != Answer::AfterAPause && !answered) {
                if (tried) {
                    EXPECT_TRUE(user->shown(box))
                        << "a key typed right behind the command answered it";
                }
                user->type({"n"});
                ASSERT_TRUE(user->waitActive(form, kPatience));
                user->type({key(XK_Return)});
                saved.push_back(name);
            } else if (c.answer == Answer::AfterAPause) {
                user->type({"y"});
            }
            ASSERT_TRUE(backTo(list));
            EXPECT_EQ(sorted(stored(MAIL, MAI::FIRSTNAME)), sorted(saved));
            if (tried || !tries.again(c, attempt)) break;
        }
    }
    if (!tries.untried().empty())
        GTEST_SKIP() << "not tried, the box showing too late on this machine: " << tries.untried();
}

// One of the user's own companies, stored before the program starts.
void makeCompany(const std::string& name) {
    COMPANY.create();
    COMPANY.open();
    COMPANY.clear();
    COM::COMPANYNAME.setText(name);
    COMPANY.add();
    COMPANY.close();
}

// The memo of every invoice, as stored.
std::vector<std::string> storedMemos() {
    std::vector<std::string> memos;
    if (ORDERS.open() != 0) return memos;
    ORDERS.set();
    while (ORDERS.next() == 0)
        memos.push_back(ORD::MEMO.text());
    ORDERS.close();
    return memos;
}

// The invoice memo holds 1,000 characters. Typed on past that, its box takes no more (as an
// entry takes no more than its picture), so that the box shows what the invoice keeps: after
// 1,050 characters, five Backspaces and "END" leave the first 995 and "END", on the screen
// and stored.
TEST_F(TypingOnX, TheInvoiceMemoBoxTakesNoMoreThanTheMemoKeeps) {
    namespace Chooser = windows::company_chooser;
    namespace InvoiceForm = windows::invoice_form::InvoiceFormControl;
    namespace MemoBox = windows::invoice_memo::InvoiceMemoControl;
    makeCompany("Acme Supply");
    start();
    user->click(centre(program->mainMenu(), windows::main_menu::menuWindow(), Menu::Invoices));
    const xtest::WindowId chooser =
        waitBox(Chooser::companyChooserWindow(Chooser::ChooserRoad::Invoices).title);
    ASSERT_TRUE(chooser);
    user->type({alt('p')});  // "&Press Here After Selection"
    const xtest::WindowId list = waitBox(windows::invoice_list::invoiceListWindow().title);
    ASSERT_TRUE(list);
    user->type({key(XK_Insert)});
    const xtest::WindowId form = user->waitNewActive({list});
    ASSERT_TRUE(form);
    pause(300ms);
    user->click(centre(form, windows::invoice_form::invoiceFormWindow(), InvoiceForm::Memo));
    const xtest::WindowId memo = waitBox(windows::invoice_memo::invoiceMemoWindow().title);
    ASSERT_TRUE(memo);
    std::string typed;
    for (int i = 0; typed.size() < 1050; ++i)
        typed += std::to_string(i % 10) + "abcdefgh ";
    typed.resize(1050);
    user->type({typed});
    user->type({key(XK_BackSpace), key(XK_BackSpace), key(XK_BackSpace), key(XK_BackSpace),
                key(XK_BackSpace), "END"});
    pause(300ms);
    user->click(centre(memo, windows::invoice_memo::invoiceMemoWindow(), MemoBox::Ok));
    ASSERT_TRUE(user->waitActive(form, kPatience));
    pause(300ms);
    user->click(centre(form, windows::invoice_form::invoiceFormWindow(), InvoiceForm::Ok));
    ASSERT_TRUE(backTo(list));
    const std::vector<std::string> memos = storedMemos();
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos.front(), typed.substr(0, 995) + "END");
}

// The print range of the report preview, on the real widgets: a page number typed past the
// last page is taken (the spin box does not refuse the keystroke) and the program pulls it
// back to the last page, telling what prints then.
TEST_F(TypingOnX, APageTypedPastTheEndOfTheRangeBecomesItsEnd) {
    namespace Preview = windows::report_preview::PreviewControl;
    namespace Range = windows::report_preview::RangeControl;
    // Forty contacts, tagged: a report of some pages.
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("Name" + std::to_string(i));
    makeContacts(names);
    OpenTagFile_();
    MAIL.open();
    MAIL.set();
    while (MAIL.next() == 0)
        SetTag_(TAG::Contacts, static_cast<long>(MAIL.pointer()), "x");
    MAIL.close();
    CloseTagFile_();
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    user->click(centre(list, windows::contacts_list::contactsWindow(), List::PrintTaggedReport));
    ASSERT_TRUE(waitBox(windows::report_destination::destinationWindow().title));
    user->type({key(XK_Return)});  // "View Report"
    const xtest::WindowId preview = waitBox(windows::report_preview::previewWindow().title);
    ASSERT_TRUE(preview);
    user->click(centre(preview, windows::report_preview::previewWindow(), Preview::Print));
    const std::string title = windows::report_preview::printRangeWindow().title;
    const xtest::WindowId range = waitBox(title);
    ASSERT_TRUE(range);
    const rt::WindowStructure& rangeWindow = windows::report_preview::printRangeWindow();
    user->click(centre(range, rangeWindow, Range::PageRange));
    pause(300ms);
    user->click(centre(range, rangeWindow, Range::To));
    user->type({xtest::ctrl('a'), "99", key(XK_Tab)});
    pause(300ms);
    user->click(centre(range, rangeWindow, Range::Ok));
    // The range window goes; the program tells what prints.
    ASSERT_TRUE(user->waitGone(range, kPatience));
    const xtest::WindowId told = waitBox(title);
    ASSERT_TRUE(told) << "no word of the page typed past the end";
    EXPECT_NE(told, range);
}

// An invoice whose tax at the company's rate does not fit its field: "Y" chosen with the mouse
// from the taxable drop-down, then a click in the tax entry, brings "Amount Too Large". The
// box takes the keyboard as it shows: Enter answers it.
TEST_F(TypingOnX, ABoxOpenedByAClickAfterADropDownChoiceTakesTheKeyboard) {
    namespace Chooser = windows::company_chooser;
    namespace InvoiceForm = windows::invoice_form::InvoiceFormControl;
    invoicetest::makeCompanies(
        {{"Acme Supply", "1 Main Street", "Springfield IL", 0, 0, "0.0825"}});
    invoicetest::makeInvoices({{"Ann", "Smith", 1, "", 200, "99.99", "0", "19998"}});
    start();
    user->click(centre(program->mainMenu(), windows::main_menu::menuWindow(), Menu::Invoices));
    ASSERT_TRUE(waitBox(Chooser::companyChooserWindow(Chooser::ChooserRoad::Invoices).title));
    user->type({alt('p')});  // "&Press Here After Selection"
    const xtest::WindowId list = waitBox(windows::invoice_list::invoiceListWindow().title);
    ASSERT_TRUE(list);
    user->type({alt('o')});  // "&Open" the invoice
    const xtest::WindowId form = user->waitNewActive({list});
    ASSERT_TRUE(form);
    pause(300ms);
    const rt::WindowStructure& formWindow = windows::invoice_form::invoiceFormWindow();
    user->click(centre(form, formWindow, InvoiceForm::Taxable));
    const xtest::WindowId popup = user->waitForPopup();
    ASSERT_TRUE(popup);
    // "N" and "Y": the second of the two items.
    const xtest::Point at = user->origin(popup);
    const xtest::Point size = user->size(popup);
    user->click({at.x + size.x / 2, at.y + size.y * 3 / 4});
    pause(800ms);
    user->click(centre(form, formWindow, InvoiceForm::Tax));
    const xtest::WindowId box = user->waitForTitle("Amount Too Large", kPatience);
    ASSERT_TRUE(box) << "no box";
    EXPECT_TRUE(user->waitActive(box, kPatience)) << "the box did not take the keyboard";
    pause(700ms);
    user->type({key(XK_Return)});
    EXPECT_TRUE(user->waitGone(box, kPatience)) << "Enter did not answer the box";
}

// A form closed from its title bar as soon as it shows, with the keys of a name typed behind
// the key that opened it: the keys reach the form before the close does, so the close asks
// "Are you sure you want to cancel?"; No, and Enter, store the name typed.
TEST_F(TypingOnX, AWindowClosedWhileKeysWaitForItTakesThemFirst) {
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = "Kim" + std::to_string(round);
        user->type({alt('a'), name});
        const xtest::WindowId form = user->waitNewActive({list}, kPatience);
        ASSERT_TRUE(form);
        user->closeByManager(form);
        const xtest::WindowId box = waitBox("Update Cancelled");
        ASSERT_TRUE(box) << "the close did not ask: the keys typed before it were lost";
        pause(700ms);
        user->type({"n"});
        ASSERT_TRUE(user->waitActive(form, kPatience));
        user->type({key(XK_Return)});
        ASSERT_TRUE(backTo(list));
    }
    EXPECT_EQ(sorted(stored(MAIL, MAI::FIRSTNAME)),
              (std::vector<std::string>{"Kim0", "Kim1", "Kim2"}));
}

// The kind of a telephone number chosen by typing its first letter into its drop-down (reached
// with Shift+Tab from the number), and the number typed behind it at full speed: each key
// goes where the keys before it lead.
TEST_F(TypingOnX, TypingIntoADropDownAtFullSpeedGoesWhereTheKeysLead) {
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        user->type({alt('a'), "Dan" + std::to_string(round)});
        const xtest::WindowId form = user->waitNewActive({list}, kPatience);
        ASSERT_TRUE(form);
        pause(300ms);
        user->click(centre(form, windows::contact_form::contactFormWindow(), Form::phoneNumber(0)));
        user->type({xtest::shift(XK_Tab), "f\t555000" + std::to_string(round), key(XK_Return)});
        ASSERT_TRUE(backTo(list));
    }
    const std::vector<std::string> kinds = stored(MAIL, MAI::PHONE1);
    const std::vector<std::string> numbers = stored(MAIL, MAI::HOMEPHONE);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Fax", "Fax", "Fax"}));
    EXPECT_EQ(sorted(numbers), (std::vector<std::string>{"5550000", "5550001", "5550002"}));
}

// A window a button opens, by its title ("*": a window of any title); empty: the button is not
// pressed (it starts a program of the desktop, or ends the program).
struct ToolButtonStop {
    const char* button;
    std::string opens;
};

// Tool buttons reached by Tab one after another, each pressed by Space or Enter in turn: the
// window it names opens, and closed from its title bar gives the keyboard back to the button.
void pressEachByTab(xtest::XUser& user, xtest::WindowId home,
                    const std::vector<ToolButtonStop>& stops) {
    bool enter = false;
    for (const ToolButtonStop& stop : stops) {
        SCOPED_TRACE(stop.button);
        user.type({key(XK_Tab)});
        if (stop.opens.empty()) continue;
        pause(150ms);
        enter = !enter;
        user.type({key(enter ? XK_Return : XK_space)});
        xtest::WindowId opened = user.waitNewActive({home}, kPatience);
        ASSERT_TRUE(opened) << (enter ? "Enter" : "Space") << " opened nothing";
        if (stop.opens != "*") {
            // A program may show a passing window first (its progress over the records, on a
            // loaded machine long enough to be seen): the window it names is waited for.
            if (user.title(opened) != stop.opens) {
                const xtest::WindowId named = user.waitForTitle(stop.opens, kPatience);
                if (named && user.waitActive(named, kPatience)) opened = named;
            }
            EXPECT_EQ(user.title(opened), stop.opens);
        }
        pause(200ms);
        user.closeByManager(opened);
        ASSERT_TRUE(user.waitActive(home, kPatience))
            << "the window did not close: " << user.title(opened);
        pause(200ms);
    }
}

// Without a mouse: Tab from the main menu's first focus (the notice line) reaches its exit
// button, the globe and then the sixteen tool buttons in the tool bar's order; Space or Enter
// on each opens what it names.
TEST_F(TypingOnX, TabReachesEveryToolButtonOfTheMainMenuAndSpaceOrEnterPressesIt) {
    start();
    const xtest::WindowId menu = program->mainMenu();
    namespace CC = windows::company_chooser;
    const std::vector<ToolButtonStop> stops = {
        {"Exit", ""},
        {"World Wide Web Bookmarks", windows::web_list::webListWindow().title},
        {"Names & Information Files", windows::contacts_list::contactsWindow().title},
        {"Check Contacts", windows::follow_ups_list::followUpsListWindow().title},
        {"Check Appointments", windows::appointments_list::appointmentsListWindow().title},
        {"Invoice Files", CC::companyChooserWindow(CC::ChooserRoad::Invoices).title},
        {"Post And Print Checks", windows::checks_to_print::checksToPrintWindow().title},
        {"Check Register", windows::check_register::checkRegisterWindow().title},
        {"Monthly Drafts", windows::monthly_drafts::monthlyDraftsWindow().title},
        {"Print Blank Checks", windows::blank_checks::blankChecksWindow().title},
        {"Zip Codes", windows::zip_list::zipListWindow().title},
        {"Telephone Area Codes", windows::area_code_list::areaListWindow().title},
        {"Import & Export Files", windows::import_export_menu::importExportMenuWindow().title},
        {"Calculator", ""},
        {"Windows File Manager", ""},
        {"Print Business Cards", windows::business_card_list::businessCardListWindow().title},
        {"Word Processor", ""},
        {"Help - Print Manual", windows::help_list::helpListWindow().title},
    };
    pressEachByTab(*user, menu, stops);
}

// The same in "Names And Information": a click on its first tool button gives that button
// the keyboard (and opens its list); from there Tab reaches the others in the tool bar's order.
TEST_F(TypingOnX, TabReachesEveryToolButtonOfTheContactsListAndSpaceOrEnterPressesIt) {
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    namespace CC = windows::company_chooser;
    user->click(centre(list, windows::contacts_list::contactsWindow(), List::ToolChecksToPrint));
    const xtest::WindowId first = user->waitNewActive({list}, kPatience);
    ASSERT_TRUE(first);
    EXPECT_EQ(user->title(first), windows::checks_to_print::checksToPrintWindow().title);
    pause(200ms);
    user->closeByManager(first);
    ASSERT_TRUE(user->waitActive(list, kPatience));
    pause(200ms);
    const std::vector<ToolButtonStop> stops = {
        {"Check Register", windows::check_register::checkRegisterWindow().title},
        {"Monthly Drafts", windows::monthly_drafts::monthlyDraftsWindow().title},
        {"Create An Invoice", CC::companyChooserWindow(CC::ChooserRoad::Invoices).title},
        {"Windows File Manager", ""},
        {"Word Processor", ""},
        {"Help and Information", windows::help_list::helpListWindow().title},
        {"MLM Panel", "*"},
        {"Print Envelope", CC::companyChooserWindow(CC::ChooserRoad::Envelopes).title},
        {"Check Contacts", windows::follow_ups_list::followUpsListWindow().title},
        {"Check Appointments", windows::appointments_list::appointmentsListWindow().title},
        {"Zip Code File", windows::zip_list::zipListWindow().title},
        {"Telephone Area Codes", windows::area_code_list::areaListWindow().title},
        {"Print Business Cards", windows::business_card_list::businessCardListWindow().title},
    };
    pressEachByTab(*user, list, stops);
}

// On a Polish keyboard, "Łukasz", a Tab and "Nowak" typed into a new contact, at full speed and
// at 50 ms a key: the records cannot hold "Ł", and the message says that what was typed before
// it is kept and the rest of the typing was not taken. Answered, the form holds exactly that:
// nothing of the name (nothing came before the "Ł") and nothing typed after it.
TEST_F(TypingOnX, TypingAfterACharacterTheRecordsCannotHoldIsNotTaken) {
    server->useLayout("pl");
    user = std::make_unique<xtest::XUser>(server->display());  // reads the new layout
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    std::vector<std::string> expected;
    for (const int gap : {0, 50}) {
        SCOPED_TRACE(std::to_string(gap) + " ms a key");
        user->type({alt('a')});
        const xtest::WindowId form = user->waitNewActive({list}, kPatience);
        ASSERT_TRUE(form);
        pause(300ms);
        user->type(Strokes{key(XK_Lstroke), "ukasz\tNowak"}, std::chrono::milliseconds(gap));
        ASSERT_TRUE(waitBox("Character Not Accepted"));
        pause(700ms);
        user->type({key(XK_Return)});  // OK, after the user has read it
        ASSERT_TRUE(user->waitActive(form, kPatience));
        pause(300ms);
        // Typed on from where the typing stopped.
        const std::string name = "Kowal" + std::to_string(gap);
        user->type({name, key(XK_Return)});
        expected.push_back(name + "|||");
        ASSERT_TRUE(backTo(list));
    }
    EXPECT_EQ(storedContacts(), sorted(expected));
}

}  // namespace
