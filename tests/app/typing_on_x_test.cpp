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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "contacts/contacts_list_window.h"
#include "records/informat.h"
#include "records/mail.h"
#include "runtime/text/fixed_text.h"
#include "shell/main_menu_window.h"
#include "tests/app/program_on_x.h"
#include "tests/app/x_server.h"
#include "tests/app/x_user.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using xtest::alt;
using xtest::key;
using xtest::Strokes;
namespace Menu = windows::main_menu::MenuControl;
namespace List = windows::contacts_list::ContactsControl;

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
        EXPECT_TRUE(list && user->waitActive(list)) << program->log();
        return list;
    }

    // Waits until `w` has the keyboard again; a form or box left open by lost keys is
    // cancelled on the way (and the case fails by what it stored).
    bool backTo(xtest::WindowId w) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (user->waitActive(w, attempt == 0 ? 5s : 2s)) {
                pause(150ms);
                return true;
            }
            user->type({key(XK_Escape)});
            pause(400ms);
            user->type({"y"});
        }
        return false;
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

// Keys typed from a window, with a command among them, and the records they leave. `tag`
// makes each row's records its own.
struct Burst {
    const char* command;
    std::function<Strokes(const std::string& tag)> keys;
    std::function<std::vector<std::string>(const std::string& tag)> records;
};

// True once `done` is; false when it is not within `wait`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        pause(20ms);
    }
    return true;
}

// Types each burst at each pause (after the command and between the keys behind it) from
// `home`, which has the keyboard again when the burst has been answered (its records stored,
// as `storedNow` reads them: the window comes back on the way, too).
std::vector<std::string> typeBursts(TypingOnX& t, xtest::WindowId home,
                                    const std::vector<Burst>& bursts,
                                    const std::function<std::vector<std::string>()>& storedNow) {
    std::vector<std::string> expected;
    for (const Burst& b : bursts) {
        for (int delay : kDelays) {
            const std::string tag = std::to_string(delay) + b.command;
            const Strokes keys = b.keys(tag);
            const std::vector<xtest::Stroke>& all = keys.all();
            t.user->type({all.front()});
            pause(std::chrono::milliseconds(delay));
            Strokes rest;
            for (std::size_t i = 1; i < all.size(); ++i)
                rest += all[i];
            t.user->type(rest, std::chrono::milliseconds(delay));
            const std::vector<std::string> records = b.records(tag);
            expected.insert(expected.end(), records.begin(), records.end());
            waitUntil(
                [&] {
                    const std::vector<std::string> now = storedNow();
                    return std::all_of(records.begin(), records.end(), [&](const std::string& r) {
                        return std::find(now.begin(), now.end(), r) != now.end();
                    });
                },
                5s);
            if (!t.backTo(home)) {
                ADD_FAILURE() << b.command << " at " << delay
                              << " ms: the program did not come back";
                return sorted(expected);
            }
        }
    }
    return sorted(expected);
}

TEST_F(TypingOnX, KeysTypedBehindACommandReachTheWindowItLeavesOnTop) {
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    const std::vector<Burst> bursts = {
        {"Alt",
         [](const std::string& tag) {
             return Strokes{alt('a'), "Ann" + tag, key(XK_Return)};
         },
         [](const std::string& tag) { return std::vector<std::string>{"Ann" + tag + "|||"}; }},
        {"Ins",
         [](const std::string& tag) {
             return Strokes{key(XK_Insert), "Ivy" + tag, key(XK_Return)};
         },
         [](const std::string& tag) { return std::vector<std::string>{"Ivy" + tag + "|||"}; }},
        // The keys behind the Enter that saves the first contact add the second.
        {"Enter",
         [](const std::string& tag) {
             return Strokes{alt('a'), "Eve" + tag, key(XK_Return),
                            alt('a'), "Eli" + tag, key(XK_Return)};
         },
         [](const std::string& tag) {
             return std::vector<std::string>{"Eve" + tag + "|||", "Eli" + tag + "|||"};
         }},
        // The sheet's tabs by the keyboard: back to the tab bar, on to the third tab, into
        // its first entry.
        {"Tabs",
         [](const std::string& tag) {
             return Strokes{alt('a'),    xtest::shift(XK_Tab), key(XK_Right), key(XK_Right),
                            key(XK_Tab), "Lunch" + tag,        key(XK_Return)};
         },
         [](const std::string& tag) { return std::vector<std::string>{"|||Lunch" + tag}; }},
        {"Fields",
         [](const std::string& tag) {
             return Strokes{alt('a'), "Fay" + tag + "\tLee" + tag + "\tAcme" + tag, key(XK_Return)};
         },
         [](const std::string& tag) {
             return std::vector<std::string>{"Fay" + tag + "|Lee" + tag + "|Acme" + tag + "|"};
         }},
    };
    const std::vector<std::string> expected = typeBursts(*this, list, bursts, storedContacts);
    EXPECT_EQ(storedContacts(), expected) << program->log();
}

TEST_F(TypingOnX, KeysTypedBehindAMenuChoiceAndEscapeReachTheWindowItLeavesOnTop) {
    start();
    const xtest::WindowId menu = program->mainMenu();
    // The menu's letter and its item's, Enter on the list's "+" (where it opens) for a new
    // text, and Escape back to the menu, twice: the second time behind the Escape.
    const std::vector<Burst> bursts = {
        {"Menu",
         [](const std::string& tag) {
             return Strokes{
                 alt('i'), "i", key(XK_Return), "Info" + tag, key(XK_Return), key(XK_Escape),
                 alt('i'), "i", key(XK_Return), "Memo" + tag, key(XK_Return), key(XK_Escape)};
         },
         [](const std::string& tag) {
             return std::vector<std::string>{"Info" + tag, "Memo" + tag};
         }},
    };
    const std::vector<std::string> expected =
        typeBursts(*this, menu, bursts, [] { return stored(INFORMAT, INF::INFORMATIONFILE); });
    EXPECT_EQ(sorted(stored(INFORMAT, INF::INFORMATIONFILE)), expected) << program->log();
}

}  // namespace
