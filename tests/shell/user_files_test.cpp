// Every place that takes the name of a file from the user (the pictures of the blank check and
// business card forms, typed or chosen with "...", printing into a file, the export and the
// import of contacts and checks) by every kind of name a folder can hold: each is refused at
// once saying what it is, or used as itself, and the form or window keeps what was typed.
// Then the rights of a file that an export or a printed document replaces.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "checks/blank_check_form_window.h"
#include "checks/check_procedures.h"
#include "contacts/contact_procedures.h"
#include "data_exchange/csv_file.h"
#include "data_exchange/data_exchange_procedures.h"
#include "drivers/driver.h"
#include "frame/globals.h"
#include "frame/report_destination.h"
#include "labels/business_card_form_window.h"
#include "labels/label_procedures.h"
#include "records/blank.h"
#include "records/cards.h"
#include "records/checks.h"
#include "records/mail.h"
#include "runtime/print/page.h"
#include "runtime/qt/print_backend.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/report_test_pages.h"
#include "tests/runtime/system/picture_samples.h"
#include "tests/support/file_system_user.h"
#include "tests/support/run_timers.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What became of a name given at an entrance.
struct Outcome {
    std::string said;        // the messages shown, one a line
    bool used = false;       // the file was read or written as itself
    bool keptTyping = true;  // the form or window still holds what was typed
};

// The messages the program shows once it waits, each answered: a question whether to replace
// a file with Yes, the rest with OK. A program blocked in an opening never waits, and fails here.
std::string takeMessages(rt::Driver& d) {
    std::string said;
    for (int shown = 0; shown < 4 && !d.ended(); ++shown) {
        d.settle();
        std::string text;
        for (const auto& dialog : d.backend().pendingDialogs())
            if (dialog->kind == rt::DialogKind::Message) text = dialog->text;
        if (text.empty()) break;
        said += text + "\n";
        d.answer(text.find("eplace it?") != std::string::npos ? "Yes" : "OK");
    }
    return said;
}

// The user the program's thread judges rights as (0: the test's own), as a station of
// another user would meet them.
uid_t stationUser = 0;

void startAs(rt::Driver& d, std::function<void()> program) {
    d.start([program = std::move(program)] {
        std::optional<testsupport::FileSystemUser> as;
        if (stationUser != 0) as.emplace(stationUser, testsupport::kNogroup);
        program();
    });
}

rt::ControlName control(int number) {
    return rt::ControlName{rt::ControlName::By::Number, number, {}};
}

rt::ControlName field(const char* name) {
    return rt::ControlName{rt::ControlName::By::TextOrField, 0, name};
}

std::string asText(const samples::Bytes& b) {
    return std::string(b.begin(), b.end());
}

const std::string& pictureBytes() {
    static const std::string bytes = asText(samples::gif());
    return bytes;
}

bool holdsPicture(rt::Driver& d, int control) {
    return d.active() && d.active()->propText(control, PROP::ImageFromBlob) == pictureBytes();
}

// The blank check form, a first name typed, then the picture's name typed or chosen.
Outcome blankCheckPicture(rt::Driver& d, const std::string& name, bool typed) {
    namespace C = windows::blank_check_form::BlankFormControl;
    BLANK.create();
    MAIL.create();
    d.start(&BrowseBlankChecks);
    d.waitWindow("Print Blank Checks ");
    d.press("&Add");
    d.waitWindow("Enter Check Information");
    d.type("CHE1:FIRSTNAME", "Ann");
    if (typed) {
        d.type("GLO:ImageFileName", name);
    } else {
        d.press("...");
        d.answer(name);
    }
    Outcome out;
    out.said = takeMessages(d);
    out.used = holdsPicture(d, C::Picture);
    out.keptTyping = d.active() && d.active()->title() == "Enter Check Information" &&
                     rt::clip(d.text(field("CHE1:FIRSTNAME"))) == "Ann" &&
                     (!typed || rt::clip(d.text(field("GLO:ImageFileName"))) == name);
    return out;
}

// The business card form, a business name typed, then the picture's name typed or chosen.
Outcome cardPicture(rt::Driver& d, const std::string& name, bool typed) {
    namespace C = windows::business_card_form::CardFormControl;
    CARDS.create();
    d.start(&BrowsePrintBusinessCards);
    d.waitWindow("Printing Menu");
    d.press("&Add");
    d.waitWindow("Adding a Cards Record");
    d.type(C::BusinessName, "Kept Co");
    if (typed) {
        d.type(C::ImageFileName, name);
    } else {
        d.press("...");
        d.answer(name);
    }
    Outcome out;
    out.said = takeMessages(d);
    out.used = holdsPicture(d, C::Picture);
    out.keptTyping = d.active() && d.active()->title() == "Adding a Cards Record" &&
                     rt::clip(d.text(control(C::BusinessName))) == "Kept Co" &&
                     (!typed || rt::clip(d.text(control(C::ImageFileName))) == name);
    return out;
}

// A name refused in a file dialog shows the dialog again, suggesting it; the dialog is then
// cancelled. Answers whether it was suggested.
bool suggestedAgain(rt::Driver& d, const std::string& name) {
    if (d.ended()) return false;
    d.settle();
    const auto dialogs = d.backend().pendingDialogs();
    const bool suggested = !dialogs.empty() && dialogs.front()->kind == rt::DialogKind::File &&
                           dialogs.front()->fileName == name;
    if (!dialogs.empty() && dialogs.front()->kind == rt::DialogKind::File) d.cancel();
    return suggested;
}

// The report destination: printing into a file named in the options window (typed into its
// entry or chosen with its button), then OK. A name taken is printed into.
Outcome printToFile(rt::Driver& d, const std::string& name, bool typed) {
    testsupport::resetRecordingPrinter();
    int answer = -1;
    startAs(d, [&] { answer = SelectReportDestination(); });
    d.waitWindow("Report Destination");
    d.press("Options");
    d.waitWindow("Print Options");
    d.press("Print To FIle");
    if (typed) {
        d.type(7, name);
    } else {
        d.press(8);
        d.answer(name);
    }
    Outcome out;
    out.said = takeMessages(d);
    // A name the file dialog refused shows it again: it is closed, the options keep theirs.
    if (!typed) suggestedAgain(d, name);
    d.press("OK");
    d.waitWindow("Report Destination");
    d.press("OK");
    out.said += takeMessages(d);
    if (d.ended() || answer >= 0) {
        const std::string file = testsupport::printerState().fileName;
        rt::PagesInMemory pages({rt::Page{}});
        std::string error;
        out.used = file == name && rt::qt::writePdf(pages, QString::fromStdString(file), error) &&
                   fs::symlink_status(name).type() == fs::file_type::regular;
        if (!error.empty()) out.said += error + "\n";
        return out;
    }
    // Refused: the window stays, and the options still hold the name.
    out.keptTyping = d.active() && d.active()->title() == "Report Destination";
    d.press("Options");
    d.waitWindow("Print Options");
    out.keptTyping = out.keptTyping && rt::clip(d.text(control(7))) == rt::clip(name);
    return out;
}

// The export of contacts or checks: the first field chosen, the save dialog answered with the
// name. A name refused keeps the fields chosen: the dialog shows again.
Outcome exportTo(rt::Driver& d, const std::string& name, bool checks) {
    if (checks) {
        CHECKS.create();
        CHECKS.open();
        CHECKS.clear();
        CHE::CHECKID.setInteger(7);
        CHE::FIRSTNAME.setText("Ann");
        EXPECT_EQ(CHECKS.add(), 0);
        CHECKS.close();
    } else {
        MAIL.create();
        MAIL.open();
        MAIL.clear();
        MAI::FIRSTNAME.setText("Ann");
        EXPECT_EQ(MAIL.add(), 0);
        MAIL.close();
    }
    startAs(d, checks ? &ExportCHECKS : &ExportMAIL);
    d.waitWindow("Choose Fields for Export...");
    d.click(rt::ControlName::parse("1"), 1, "LeftClick");
    d.press("&Add ->");
    d.press("&OK");
    d.answer(name);
    Outcome out;
    out.said = takeMessages(d);
    const bool refused = !d.ended() && suggestedAgain(d, name);
    testsupport::runTimersToEnd(d);
    out.said += takeMessages(d);
    EXPECT_TRUE(d.finish());
    std::string text;
    if (fs::symlink_status(name).type() == fs::file_type::regular) {
        std::ifstream in(name, std::ios::binary);
        std::getline(in, text);
    }
    out.used = !refused && !text.empty();
    out.keptTyping = refused == !out.used;
    return out;
}

// The import of contacts or checks: the open dialog answered with the name; a name taken
// opens the assigner on the file's first line. A name refused shows the dialog again.
Outcome importFrom(rt::Driver& d, const std::string& name, bool checks) {
    (checks ? CHECKS : MAIL).create();
    d.start(checks ? &ImportCHECKS : &ImportMAIL);
    d.answer(name);
    Outcome out;
    out.said = takeMessages(d);
    if (d.active() && d.active()->title() == "Assign fields for Import...") {
        try {
            d.expectRow(rt::ControlName::parse("1"), 1, "Field_1 | Alpha-num | Ann");
            out.used = true;
        } catch (const std::exception& e) {
            out.said += e.what();
        }
    } else {
        out.keptTyping = suggestedAgain(d, name);
    }
    EXPECT_TRUE(d.finish());
    return out;
}

struct Entrance {
    const char* what;
    std::function<Outcome(rt::Driver&, const std::string&)> use;
    bool reads;        // the file is read (pictures, imports) rather than written
    bool typed;        // into an entry, which holds a short name and no blanks at its end
    std::string kept;  // what a file read holds
    const char* extension;
};

const std::string kImportLine = "\"Ann\",\"Lee\"\r\n";

std::vector<Entrance> entrances() {
    using namespace std::placeholders;
    return {
        {"blank check picture typed", std::bind(blankCheckPicture, _1, _2, true), true, true,
         pictureBytes(), ".gif"},
        {"blank check picture chosen", std::bind(blankCheckPicture, _1, _2, false), true, false,
         pictureBytes(), ".gif"},
        {"card picture typed", std::bind(cardPicture, _1, _2, true), true, true, pictureBytes(),
         ".gif"},
        {"card picture chosen", std::bind(cardPicture, _1, _2, false), true, false, pictureBytes(),
         ".gif"},
        {"print to file typed", std::bind(printToFile, _1, _2, true), false, true, "", ".pdf"},
        {"print to file chosen", std::bind(printToFile, _1, _2, false), false, false, "", ".pdf"},
        {"contacts export", std::bind(exportTo, _1, _2, false), false, false, "", ".csv"},
        {"checks export", std::bind(exportTo, _1, _2, true), false, false, "", ".csv"},
        {"contacts import", std::bind(importFrom, _1, _2, false), true, false, kImportLine, ".csv"},
        {"checks import", std::bind(importFrom, _1, _2, true), true, false, kImportLine, ".csv"},
    };
}

enum class Kind { Pipe, Folder, Device, DanglingLink, LongName, EndsInBlanks, TwoGigabytes };

struct NameCase {
    const char* what;
    Kind kind;
};

// Makes the name of that kind for the entrance; answers it, empty when the entrance cannot
// take such a name.
std::string makeName(Kind kind, const Entrance& e) {
    const std::string ext = e.extension;
    switch (kind) {
        case Kind::Pipe:
            EXPECT_EQ(::mkfifo(("pipe" + ext).c_str(), 0600), 0);
            return "pipe" + ext;
        case Kind::Folder:
            fs::create_directory("folder" + ext);
            return "folder" + ext;
        case Kind::Device:
            // A device of its own where this user may make one, or the machine's.
            if (::mknod(("device" + ext).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
                return "device" + ext;
            return "/dev/null";
        case Kind::DanglingLink:
            fs::create_symlink("missing-target", "link" + ext);
            return "link" + ext;
        case Kind::LongName: {
            if (e.typed) return {};
            const std::string name = std::string(250 - ext.size(), 'n') + ext;
            if (e.reads) std::ofstream(name, std::ios::binary) << e.kept;
            return name;
        }
        case Kind::EndsInBlanks: {
            if (e.typed) return {};
            const std::string name = "blank" + ext + "  ";
            if (e.reads) {
                std::ofstream(name, std::ios::binary) << e.kept;
                // The name without its blanks holds something else, which must not be taken.
                std::ofstream("blank" + ext, std::ios::binary) << "other";
            }
            return name;
        }
        case Kind::TwoGigabytes: {
            const std::string name = "huge" + ext;
            std::ofstream(name, std::ios::binary) << e.kept;
            EXPECT_EQ(::truncate(name.c_str(), 2LL << 30), 0);
            return name;
        }
    }
    return {};
}

const NameCase kNames[] = {
    {"a named pipe", Kind::Pipe},        {"a folder", Kind::Folder},
    {"a device", Kind::Device},          {"a dangling link", Kind::DanglingLink},
    {"a 250-byte name", Kind::LongName}, {"a name ending in blanks", Kind::EndsInBlanks},
    {"a 2 GB file", Kind::TwoGigabytes},
};
constexpr int kEntrances = 10;

class UserFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterContactProcedures();
        RegisterCheckProcedures();
        RegisterLabelProcedures();
        RegisterDataExchangeProcedures();
    }
};

// One case of the table: an entrance by a kind of name (each on its own, so that one that
// blocks does not hide the rest).
class EveryEntrance : public UserFilesTest,
                      public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryEntrance, RefusesWhatIsNoFileSayingWhatItIsOrUsesTheNameAsItself) {
    const Entrance e = entrances()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const NameCase n = kNames[std::get<1>(GetParam())];
    testsupport::TempDir dir{/*enter=*/true};
    const std::string name = makeName(n.kind, e);
    if (name.empty()) GTEST_SKIP() << "the entry holds no such name";
    SCOPED_TRACE(std::string(e.what) + ", " + n.what);
    rt::Driver driver;
    const Outcome out = e.use(driver, name);
    EXPECT_TRUE(driver.finish());
    EXPECT_TRUE(out.keptTyping);
    switch (n.kind) {
        case Kind::Pipe:
        case Kind::Folder:
        case Kind::Device:
            EXPECT_FALSE(out.used);
            EXPECT_NE(out.said.find(std::string(" is ") + n.what), std::string::npos) << out.said;
            break;
        case Kind::DanglingLink:
            // Read, it is no file; written, the link is replaced and its target is not made.
            EXPECT_EQ(out.used, !e.reads) << out.said;
            EXPECT_FALSE(fs::exists("missing-target"));
            if (e.reads) {
                EXPECT_NE(out.said, "");
            }
            break;
        case Kind::LongName:
        case Kind::EndsInBlanks:
            // Read, the file of the name without its blanks is not what was taken; written, no
            // file of that name is made.
            EXPECT_TRUE(out.used) << out.said;
            if (!e.reads) {
                EXPECT_FALSE(fs::exists("blank" + std::string(e.extension)));
            }
            break;
        case Kind::TwoGigabytes:
            // Read, it is more than the picture or the lines it starts with; written, it is
            // replaced.
            EXPECT_EQ(out.used, !e.reads) << out.said;
            if (e.reads) {
                EXPECT_NE(out.said, "");
            }
            break;
    }
    if (n.kind == Kind::Pipe) {
        struct stat about {};
        EXPECT_EQ(::lstat(name.c_str(), &about), 0);
        EXPECT_TRUE(S_ISFIFO(about.st_mode));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryEntrance,
    testing::Combine(testing::Range(0, kEntrances), testing::Range(0, int(std::size(kNames)))),
    [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
        std::string label =
            std::string(entrances()[static_cast<std::size_t>(std::get<0>(info.param))].what) + "_" +
            kNames[std::get<1>(info.param)].what;
        for (char& c : label)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return label;
    });

// A file of mode 0640 and of another group than the user's, replaced by an export and by a
// printed document: the new file keeps the mode and the group.
TEST_F(UserFilesTest, AFileReplacedKeepsItsModeAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file another group needs root";
    const group* users = ::getgrnam("users");
    ASSERT_NE(users, nullptr);
    const gid_t other = users->gr_gid;
    ASSERT_NE(other, ::getegid());
    testsupport::TempDir dir{/*enter=*/true};
    const auto makeShared = [&](const std::string& name) {
        std::ofstream(name) << "before";
        ASSERT_EQ(::chown(name.c_str(), ::geteuid(), other), 0);
        ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    };
    const auto expectKept = [&](const std::string& name) {
        struct stat about {};
        ASSERT_EQ(::stat(name.c_str(), &about), 0);
        EXPECT_EQ(about.st_mode & 07777, 0640u) << name;
        EXPECT_EQ(about.st_gid, other) << name;
        EXPECT_NE(about.st_size, 6) << name << " was not replaced";
    };
    makeShared("accounts.csv");
    ASSERT_TRUE(OpenExportFile("accounts.csv"));
    ClearExportLine();
    AppendExportField(rt::Value("021000021"), "@s9", false);
    ASSERT_TRUE(WriteExportLine());
    ASSERT_TRUE(CloseExportFile());
    expectKept("accounts.csv");

    makeShared("report.pdf");
    rt::PagesInMemory pages({rt::Page{}});
    std::string error;
    ASSERT_TRUE(rt::qt::writePdf(pages, "report.pdf", error)) << error;
    expectKept("report.pdf");
}

// One rule of rights at every entrance that writes a file under a name the user gave: a file
// this station's user may not write (root's 0644 file, the user's own 0444 file) or one that
// another program holds locked is refused before any question, in the same words at each,
// and keeps its bytes. The station judges rights as another user, where root would be
// allowed.
TEST_F(UserFilesTest, FilesTheUserMayNotReplaceAreRefusedBeforeAnyQuestionInTheSameWords) {
    if (::geteuid() != 0) GTEST_SKIP() << "a station of another user needs root";
    enum class Held { RootsFile, OwnReadOnly, Locked };
    const struct {
        const char* what;
        Held held;
    } files[] = {{"root's 0644 file", Held::RootsFile},
                 {"the user's own 0444 file", Held::OwnReadOnly},
                 {"a file another program holds locked", Held::Locked}};
    using namespace std::placeholders;
    const struct {
        const char* what;
        std::function<Outcome(rt::Driver&, const std::string&)> use;
        const char* extension;
    } doors[] = {{"contacts export", std::bind(exportTo, _1, _2, false), ".csv"},
                 {"print to file typed", std::bind(printToFile, _1, _2, true), ".pdf"},
                 {"print to file chosen", std::bind(printToFile, _1, _2, false), ".pdf"}};
    const std::string kept = "kept bytes";
    for (const auto& door : doors)
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(door.what) + ", " + file.what);
            testsupport::TempDir dir{/*enter=*/true};
            // The folder is the station's to write in: only the file's own rights refuse.
            fs::permissions(dir.path(), fs::perms::all);
            const std::string name = std::string("held") + door.extension;
            if (file.held == Held::RootsFile) std::ofstream(name) << kept;
            ::chmod(name.c_str(), 0644);
            testsupport::FileSystemUser station;
            if (file.held != Held::RootsFile) std::ofstream(name) << kept;
            if (file.held == Held::OwnReadOnly) {
                ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
            }
            int lockFd = -1;
            if (file.held == Held::Locked) {
                lockFd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
            }
            stationUser = testsupport::kNobody;
            rt::Driver driver;
            const Outcome out = door.use(driver, name);
            EXPECT_TRUE(driver.finish());
            stationUser = 0;
            if (lockFd >= 0) ::close(lockFd);
            EXPECT_EQ(out.said, name + " cannot be replaced: Access Denied.\n");
            EXPECT_FALSE(out.used);
            EXPECT_TRUE(out.keptTyping);
            std::ifstream in(name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
            for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
                EXPECT_EQ(entry.path().filename().string().find(name + ".part"), std::string::npos)
                    << "a part file left beside: " << entry.path();
        }
}

}  // namespace
