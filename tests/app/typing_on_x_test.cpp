// The program on a real X server with a window manager, typed at as a fast typist types:
// keys reach the program through the X server (XTEST) while its windows open, take the
// keyboard and close, and what the program stored is compared with what was typed.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "contacts/contacts_list_window.h"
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
  protected:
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

TEST_F(TypingOnX, KeysTypedBehindTheKeyThatOpensAFormGoIntoIt) {
    start();
    const xtest::WindowId list = openContacts();
    ASSERT_TRUE(list);
    struct Command {
        const char* name;
        xtest::Stroke stroke;
    };
    const Command commands[] = {{"Alt", alt('a')}, {"Ins", key(XK_Insert)}};
    std::vector<std::string> typed;
    for (const Command& c : commands) {
        for (int delay : kDelays) {
            const std::string name = c.name + std::to_string(delay) + "Quincy";
            user->type({c.stroke});
            pause(std::chrono::milliseconds(delay));
            user->type({name, key(XK_Return)}, std::chrono::milliseconds(delay));
            typed.push_back(name);
            ASSERT_TRUE(backTo(list)) << "after " << name;
        }
    }
    EXPECT_EQ(sorted(stored(MAIL, MAI::FIRSTNAME)), sorted(typed));
}

}  // namespace
