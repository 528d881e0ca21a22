// Whole walks of the contacts file, where the user waits on them, through the real dispatch
// path: the contacts list and the search form run headless, driven as a user would (a press
// goes in as an event, the list's rows come out), on MAIL files of 10,000 contacts (or the
// sizes in TOVIK_BENCH_SIZES). Beside each, raw SQLite does the same work on the same file
// in the same run, and the ratio is printed:
//   - Tag All and Untag All against raw SQLite writing the same tag rows (the engine's image
//     and keys, byte for byte; checked on the first rows) in batches of the same sizes as a
//     lone walk's (kTagBatchWrites tags, then twice as many each time up to a limit), and one
//     set-based statement of the same effect (an INSERT ... SELECT, a DELETE ... IN);
//   - a search by example that selects the 1 % of contacts marked in MAI:TAB1, against raw
//     SQLite reading every record's image in one statement and tagging the matches alike,
//     and one set-based INSERT ... SELECT of the matches:
//     and the same with a criterion that selects 90 % (home phones above the first tenth's,
//     "More than this"), where the tag writes outweigh the reading;
//     timed from the press on "&Select" until the search form has closed, its tags written
//     (the search form as a program of its own, as the list calls it), its progress window's
//     timer on the wall clock as on a display (a turn each 10 ms). Printed beside it: the
//     same search on the driver's own clock, where the progress window takes a turn at each
//     percent (a hundred hand-overs to the driver, whatever the size), and the search from
//     the list, until the list shows the tagged contacts;
//   - a full walk in a key order (a view under QUICKSCAN), per record, against raw SQLite
//     stepping one statement in one read transaction, each side reading whole records (the
//     image, the memos and the BLOB);
//   - a batch pass that writes every contact (a plain PUT each, a durable write each), against
//     raw SQLite updating the same records one autocommitted UPDATE each; up to 100,000
//     contacts only, since both sides pay a disk flush per record (TOVIK_BENCH_PASS=0: none);
//   - two stations: while this one tags the whole file, another process presses Tag once
//     every 50 ms; its presses' median, 99th percentile and slowest are printed;
//   - the contacts list's peak memory (opened, paged down and closed in a process of its
//     own), against the same with 10,000 contacts.
// Each side starts with the contacts file read through once, so that neither pays for bringing
// it into the system's file cache: the engine runs first, and would otherwise pay for the raw
// side too whenever the file had left the cache (after a run at a larger size, say). The walks
// run in rounds, the engine's and raw SQLite's in turn (TOVIK_BENCH_ROUNDS; 15 up to 10,000
// contacts, 9 up to 100,000, 3 above). Each side's fastest round makes the ratio: on a shared
// machine other work only ever adds time, so the fastest round is the one closest to an idle
// machine. The ratio of the medians is printed beside it. With more than one size, a line
// for each tagging walk says how its fastest round grew from one size to the next, and one for
// the set-based statement beside it (SQLite's own growth on the same files).
// TOVIK_BENCH_WALKS=tags runs the tagging walks alone (Tag All, Untag All, the search).

#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/bench_sizes.h"
#include "bench/walks/contact_files.h"
#include "bench/walks/headless_search.h"
#include "contacts/contact_procedures.h"
#include "contacts/contacts_list_window.h"
#include "drivers/driver.h"
#include "frame/codes.h"
#include "frame/program_end.h"
#include "frame/quick_scan_walk.h"
#include "frame/record_process.h"
#include "frame/tag_writes.h"
#include "frame/tagging.h"
#include "records/mail.h"
#include "records/tag_file.h"
#include "reference/reference_procedures.h"
#include "runtime/data/transaction.h"
#include "runtime/data/view.h"
#include "runtime/ui/scheduler.h"

namespace {

using benchsupport::ensureMail;
using benchsupport::folderFor;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of this process so far (user and system), in seconds. Other work on a
// shared machine stretches a walk's wall time far more than its processor time.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The processor time of the last walk timed through pressAndSettle or searchAndSelect, or of
// the last set-based statement.
double lastWalkProcessorSeconds = 0;

// --- the program, driven ---

// Runs the contacts list headless in the size's folder; `session` drives it.
void withContactsList(long contacts, const std::function<void(rt::Driver&)>& session) {
    std::filesystem::current_path(folderFor(contacts));
    ResetProgramExitCode();
    RegisterContactProcedures();
    RegisterReferenceProcedures();
    rt::Driver driver;
    driver.start([] {
        records::mailFile().setName("MAIL.KVF");
        BrowseMAIL();
    });
    driver.waitWindow("Names And Information");
    session(driver);
    driver.close();
    if (!driver.finish()) throw std::runtime_error("the list did not end");
}

// The list's first row as the user reads it: its columns' texts joined.
std::string firstRow(rt::Driver& d) {
    rt::Window* w = d.active();
    if (!w) return {};
    std::string row;
    for (const std::string& column : w->rowTexts(windows::contacts_list::ContactsControl::List, 1))
        row += (row.empty() ? "" : "|") + column;
    return row;
}

// Presses a button of the list and answers how long until the list waits again.
double pressAndSettle(rt::Driver& d, int control) {
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    // The press goes in as the driver's would, but the wait is longer than the driver's own
    // patience: a walk over a million contacts takes a while.
    rt::Input in;
    in.kind = rt::Input::Kind::Press;
    in.control = control;
    if (!rt::Window::postInputIfOpen(d.active(), in)) throw std::runtime_error("no list");
    if (!rt::Scheduler::instance().waitIdle(600000)) throw std::runtime_error("no end");
    d.settle();
    lastWalkProcessorSeconds = processorSeconds() - processorStart;
    return secondsSince(start);
}

// The search from the list: "Search", its criterion, "Select", until the list is back and
// shows the tagged contacts.
double searchFromTheList(rt::Driver& d) {
    d.press("&Search");
    benchsupport::beginSearch(d);
    const auto start = Clock::now();
    d.press("&Select");
    d.waitWindow("Names And Information");
    return secondsSince(start);
}

// The search form as a program of its own, as the list calls it: from "Select" until the form
// has closed, every match tagged and the tags committed.
double searchAndSelect(long contacts, bool timersOnWallClock,
                       const benchsupport::SearchCriterion& criterion = {}) {
    std::filesystem::current_path(folderFor(contacts));
    RegisterContactProcedures();
    const double processorStart = processorSeconds();
    const double seconds = benchsupport::headlessSearch(timersOnWallClock, criterion);
    lastWalkProcessorSeconds = processorSeconds() - processorStart;
    return seconds;
}

// Reads a file through once, so that the walks after it find it in the system's file cache.
void warmFileCache(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) throw std::runtime_error(std::string("cannot read ") + path);
    std::vector<char> chunk(1 << 20);
    while (std::fread(chunk.data(), 1, chunk.size(), file) == chunk.size()) {
    }
    std::fclose(file);
}

// --- raw SQLite ---

sqlite3* openRaw(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return s;
}

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Deletes every tag and keeps the file, as an Untag All leaves it: its pages free for the
// next tags, as raw SQLite's tag file is when its search begins.
void emptyTags() {
    sqlite3* db = openRaw("TagFile_.KVF");
    exec(db, "DELETE FROM rec");
    sqlite3_close(db);
}

std::string keyColumnOf(rt::RecordFile& file, const char* key) {
    return "k" + std::to_string(file.key(key));
}

// The tag rows raw SQLite writes are the engine's rows, byte for byte: an image of user
// (LONG), table (SHORT), pointer (LONG) and value (STRING 10) in the buffer's little-endian
// layout; the pointer key of user, table and pointer (big-endian, sign bit flipped: 10 bytes)
// and the value key of user, table, the value upper-cased and the record id (24 bytes).
struct RawTagRow {
    std::string image, pointerKey, valueKey;
};

void appendLittleEndian(std::string& out, unsigned long long value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

void appendBigEndian(std::string& out, unsigned long long value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i));
}

void makeTagRow(RawTagRow& row, long table, long long pointer, const char* value) {
    row.image.clear();
    appendLittleEndian(row.image, 0, 4);
    appendLittleEndian(row.image, static_cast<unsigned long long>(table), 2);
    appendLittleEndian(row.image, static_cast<unsigned long long>(pointer), 4);
    row.image.append(value, 10);
    row.pointerKey.clear();
    appendBigEndian(row.pointerKey, 0x80000000ULL, 4);
    appendBigEndian(row.pointerKey, static_cast<unsigned long long>(table) ^ 0x8000, 2);
    appendBigEndian(row.pointerKey, static_cast<unsigned long long>(pointer) ^ 0x80000000ULL, 4);
    row.valueKey.assign(row.pointerKey, 0, 6);
    for (int i = 0; i < 10; ++i)
        row.valueKey += static_cast<char>(std::toupper(static_cast<unsigned char>(value[i])));
}

// Raw tag writes into RAWTAGS.KVF as the engine's walks write them: each tag looked up by
// its pointer key, then added or deleted, kTagBatchWrites tags the first write transaction
// and each one after twice as many as the one before, up to kLongestTagBatchFactor times.
class RawTagWriter {
  public:
    RawTagWriter() : db_(openRaw("RAWTAGS.KVF")) {
        find_ = prepare(db_, "SELECT id FROM rec WHERE k0 = ?1");
        add_ =
            prepare(db_, "INSERT INTO rec(id, version, image, k0, k1) VALUES(?1, 1, ?2, ?3, ?4)");
        remove_ = prepare(db_, "DELETE FROM rec WHERE id = ?1");
        sqlite3_stmt* seq = prepare(db_, "SELECT seq FROM sqlite_sequence WHERE name = 'rec'");
        if (sqlite3_step(seq) == SQLITE_ROW) lastId_ = sqlite3_column_int64(seq, 0);
        sqlite3_finalize(seq);
    }
    ~RawTagWriter() {
        if (inBatch_ > 0) exec(db_, "COMMIT");
        for (sqlite3_stmt* s : {find_, add_, remove_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    RawTagWriter(const RawTagWriter&) = delete;
    RawTagWriter& operator=(const RawTagWriter&) = delete;

    // Tags (set) or untags the record `pointer`; `value` holds 10 bytes.
    void write(bool set, long long pointer, const char* value) {
        if (inBatch_ == 0) exec(db_, "BEGIN IMMEDIATE");
        makeTagRow(row_, TAG::Contacts, pointer, value);
        sqlite3_bind_blob(find_, 1, row_.pointerKey.data(), 10, SQLITE_STATIC);
        long long found = 0;
        if (sqlite3_step(find_) == SQLITE_ROW) found = sqlite3_column_int64(find_, 0);
        sqlite3_reset(find_);
        if (set && found == 0) {
            appendBigEndian(row_.valueKey, static_cast<unsigned long long>(++lastId_), 8);
            sqlite3_bind_int64(add_, 1, lastId_);
            sqlite3_bind_blob(add_, 2, row_.image.data(), 20, SQLITE_STATIC);
            sqlite3_bind_blob(add_, 3, row_.pointerKey.data(), 10, SQLITE_STATIC);
            sqlite3_bind_blob(add_, 4, row_.valueKey.data(), 24, SQLITE_STATIC);
            if (sqlite3_step(add_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(add_);
        } else if (!set && found != 0) {
            sqlite3_bind_int64(remove_, 1, found);
            sqlite3_step(remove_);
            sqlite3_reset(remove_);
        }
        if (++inBatch_ == batchWrites_) {
            exec(db_, "COMMIT");
            inBatch_ = 0;
            batchWrites_ = std::min(2 * batchWrites_, kLongestTagBatchFactor * kTagBatchWrites);
        }
    }

  private:
    sqlite3* db_;
    sqlite3_stmt *find_ = nullptr, *add_ = nullptr, *remove_ = nullptr;
    long long lastId_ = 0;
    int inBatch_ = 0;
    int batchWrites_ = kTagBatchWrites;
    RawTagRow row_;
};

// The first rows of a tag file as stored, to hold the raw rows against the engine's.
std::string firstTagRows(const char* path) {
    sqlite3* db = openRaw(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* rows =
        prepare(db, "SELECT id, version, image, k0, k1 FROM rec ORDER BY id LIMIT 3");
    std::string out;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int c = 0; c < 5; ++c) {
            out.append(static_cast<const char*>(sqlite3_column_blob(rows, c)),
                       static_cast<std::size_t>(sqlite3_column_bytes(rows, c)));
            out += '|';
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return out;
}

// An empty tag file of the engine's layout under another name, made anew.
void makeEmptyTagFile(const char* name) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
    rt::RecordFile& tags = records::tagFile();
    tags.setName(name);
    tags.create();
    tags.setName("TagFile_.KVF");
}

// Raw Tag All (set) or Untag All: the contacts in first-name order, one tag each in an empty
// tag file of the same layout (set) or the one just written (clear).
double rawTagWalk(bool set) {
    if (set) makeEmptyTagFile("RAWTAGS.KVF");
    const auto start = Clock::now();
    sqlite3* mail = openRaw("MAIL.KVF", SQLITE_OPEN_READONLY);
    const std::string order = keyColumnOf(records::mailFile(), "MAI:KEYFIRSTNAME");
    sqlite3_stmt* walk = prepare(mail, "SELECT id, image FROM rec ORDER BY " + order);
    const int firstName = records::mailFile().decl().fields()[MAI::FIRSTNAME.index()].offset;
    exec(mail, "BEGIN");
    {
        RawTagWriter tags;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            const char* image = static_cast<const char*>(sqlite3_column_blob(walk, 1));
            tags.write(set, sqlite3_column_int64(walk, 0), image + firstName);
        }
    }
    exec(mail, "COMMIT");
    sqlite3_finalize(walk);
    sqlite3_close(mail);
    return secondsSince(start);
}

// Raw search: every record's image in record order, one statement, the criterion tested on
// the image (by default "HIT" in MAI:TAB1); the matches tagged as the search's Select tags them.
double rawSearch(long& matches, const std::function<bool(const char* image)>& selects = {}) {
    const auto start = Clock::now();
    sqlite3* mail = openRaw("MAIL.KVF", SQLITE_OPEN_READONLY);
    sqlite3_stmt* walk = prepare(mail, "SELECT id, version, image FROM rec ORDER BY id");
    const int tab1 = records::mailFile().decl().fields()[MAI::TAB1.index()].offset;
    const int firstName = records::mailFile().decl().fields()[MAI::FIRSTNAME.index()].offset;
    matches = 0;
    {
        RawTagWriter tags;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            const char* image = static_cast<const char*>(sqlite3_column_blob(walk, 2));
            if (selects ? !selects(image) : std::memcmp(image + tab1, "HIT", 3) != 0) continue;
            ++matches;
            tags.write(true, sqlite3_column_int64(walk, 0), image + firstName);
        }
    }
    sqlite3_finalize(walk);
    sqlite3_close(mail);
    return secondsSince(start);
}

// The search that selects 90 % of the contacts: home phones above the first tenth's (the
// benchmark files number them 2000000001 upwards, one a contact).
std::string ninetyPercentPhone(long contacts) {
    return std::to_string(2000000000L + contacts / 10);
}

benchsupport::SearchCriterion ninetyPercent(long contacts) {
    return {"MAI:HOMEPHONE", ninetyPercentPhone(contacts), "&More than this"};
}

bool ninetyPercentSelects(const char* image, const std::string& phone) {
    const int offset = records::mailFile().decl().fields()[MAI::HOMEPHONE.index()].offset;
    return std::string_view(image + offset, phone.size()) > phone;
}

// --- set-based SQLite: one statement of the same effect on the same file ---

// The value of a tag: the first 10 bytes of a BLOB, blank padded.
void tagValueOf(sqlite3_value* blob, char (&value)[10]) {
    std::memset(value, ' ', sizeof value);
    if (const void* bytes = sqlite3_value_blob(blob))
        std::memcpy(value, bytes,
                    std::min(sizeof value, static_cast<std::size_t>(sqlite3_value_bytes(blob))));
}

// tag_image(pointer, value): the tag row's image.
void tagImageFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    char value[10];
    tagValueOf(argv[1], value);
    RawTagRow row;
    makeTagRow(row, TAG::Contacts, sqlite3_value_int64(argv[0]), value);
    sqlite3_result_blob(context, row.image.data(), 20, SQLITE_TRANSIENT);
}

// tag_pointer_key(pointer): the tag's pointer key.
void tagPointerKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    RawTagRow row;
    makeTagRow(row, TAG::Contacts, sqlite3_value_int64(argv[0]), "          ");
    sqlite3_result_blob(context, row.pointerKey.data(), 10, SQLITE_TRANSIENT);
}

// tag_value_key(value, id): the tag's value key, ending in the tag's own record id.
void tagValueKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    char value[10];
    tagValueOf(argv[0], value);
    RawTagRow row;
    makeTagRow(row, TAG::Contacts, 0, value);
    appendBigEndian(row.valueKey, static_cast<unsigned long long>(sqlite3_value_int64(argv[1])), 8);
    sqlite3_result_blob(context, row.valueKey.data(), 24, SQLITE_TRANSIENT);
}

// SETTAGS.KVF, a tag file of the engine's layout, with MAIL.KVF attached as "m" and the tag
// row functions registered.
sqlite3* openSetBasedTags(bool fresh) {
    if (fresh) makeEmptyTagFile("SETTAGS.KVF");
    sqlite3* db = openRaw("SETTAGS.KVF");
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tag_image", 2, flags, nullptr, tagImageFunction, nullptr, nullptr);
    sqlite3_create_function(db, "tag_pointer_key", 1, flags, nullptr, tagPointerKeyFunction,
                            nullptr, nullptr);
    sqlite3_create_function(db, "tag_value_key", 2, flags, nullptr, tagValueKeyFunction, nullptr,
                            nullptr);
    exec(db, "ATTACH 'MAIL.KVF' AS m");
    return db;
}

// One statement that tags the contacts `where` selects (the value the first name), in an
// empty tag file: each row's id numbered in the statement, as its value key ends in it.
double setBasedTag(const std::string& where, long& tagged) {
    sqlite3* db = openSetBasedTags(true);
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    const std::string value =
        "substr(image, " +
        std::to_string(records::mailFile().decl().fields()[MAI::FIRSTNAME.index()].offset + 1) +
        ", 10)";
    exec(db, ("INSERT INTO rec(id, version, image, k0, k1) SELECT n, 1, tag_image(id, v), "
              "tag_pointer_key(id), tag_value_key(v, n) FROM (SELECT id, " +
              value + " AS v, row_number() OVER (ORDER BY id) AS n FROM m.rec " + where + ")")
                 .c_str());
    const double seconds = secondsSince(start);
    lastWalkProcessorSeconds = processorSeconds() - processorStart;
    tagged = sqlite3_changes(db);
    sqlite3_close(db);
    return seconds;
}

// One statement that untags every contact in the tag file setBasedTag wrote.
double setBasedUntagAll(long& untagged) {
    sqlite3* db = openSetBasedTags(false);
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    exec(db, "DELETE FROM rec WHERE k0 IN (SELECT tag_pointer_key(id) FROM m.rec)");
    const double seconds = secondsSince(start);
    lastWalkProcessorSeconds = processorSeconds() - processorStart;
    untagged = sqlite3_changes(db);
    sqlite3_close(db);
    return seconds;
}

// The search's criterion in SQL: "HIT" in MAI:TAB1.
std::string searchWhere() {
    const int tab1 = records::mailFile().decl().fields()[MAI::TAB1.index()].offset;
    return "WHERE substr(image, " + std::to_string(tab1 + 1) + ", 3) = x'484954'";
}

// The 90 % search's criterion in SQL: the home phone's digits above the first tenth's.
std::string ninetyPercentWhere(long contacts) {
    const int offset = records::mailFile().decl().fields()[MAI::HOMEPHONE.index()].offset;
    std::string hex;
    char digit[3];
    for (char c : ninetyPercentPhone(contacts)) {
        std::snprintf(digit, sizeof digit, "%02x", static_cast<unsigned char>(c));
        hex += digit;
    }
    return "WHERE substr(image, " + std::to_string(offset + 1) + ", " +
           std::to_string(hex.size() / 2) + ") > x'" + hex + "'";
}

// Raw walk in first-name order: one statement in one read transaction, per record.
double rawWalkPerRecord(long contacts) {
    const auto start = Clock::now();
    sqlite3* mail = openRaw("MAIL.KVF", SQLITE_OPEN_READONLY);
    const std::string order = keyColumnOf(records::mailFile(), "MAI:KEYFIRSTNAME");
    // A whole record, as the engine's view reads it: the image, every memo and BLOB.
    const rt::FileDecl& decl = records::mailFile().decl();
    std::string columns = "id, version, image";
    for (std::size_t m = 0; m < decl.memos().size(); ++m)
        columns += ", m" + std::to_string(m);
    for (std::size_t b = 0; b < decl.blobs().size(); ++b)
        columns += ", b" + std::to_string(b);
    const int valueColumns = static_cast<int>(decl.memos().size() + decl.blobs().size()) + 1;
    sqlite3_stmt* walk =
        prepare(mail, "SELECT " + columns + ", " + order + " FROM rec ORDER BY " + order);
    exec(mail, "BEGIN");
    long rows = 0;
    std::vector<std::string> values(static_cast<std::size_t>(valueColumns));
    while (sqlite3_step(walk) == SQLITE_ROW) {
        for (int c = 0; c < valueColumns; ++c) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(walk, 2 + c));
            values[static_cast<std::size_t>(c)].assign(
                bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(walk, 2 + c)));
        }
        ++rows;
    }
    exec(mail, "COMMIT");
    sqlite3_finalize(walk);
    sqlite3_close(mail);
    if (rows != contacts) throw std::runtime_error("the raw walk missed records");
    return secondsSince(start) / static_cast<double>(rows);
}

// The engine's walk: a view in first-name order under QUICKSCAN, on an application thread.
double engineWalkPerRecord(long contacts) {
    double perRecord = 0;
    ResetProgramExitCode();
    rt::Driver driver;
    driver.start([&] {
        rt::RecordFile& mail = records::mailFile();
        mail.setName("MAIL.KVF");
        if (mail.open() != 0) return;
        const auto start = Clock::now();
        mail.set(MAI::KEYFIRSTNAME);
        long rows = 0;
        {
            QuickScanWalk quick(mail);
            rt::View view(mail);
            view.open();
            while (view.next() == 0)
                ++rows;
        }
        perRecord = secondsSince(start) / static_cast<double>(rows);
        mail.close();
        if (rows != contacts) perRecord = -1;
    });
    if (!driver.finish()) throw std::runtime_error("the walk did not end");
    if (perRecord < 0) throw std::runtime_error("the engine's walk missed records");
    return perRecord;
}

// --- a batch pass writing every record ---

class MarkEveryContact : public ProcessPass {
  public:
    MarkEveryContact() : ProcessPass("BenchPass", {&records::mailFile()}, sheet(), {}) {}

  protected:
    void assignFields() override { MAI::TAB2.setText(MAI::TAB2.text() == "P" ? "Q" : "P"); }

  private:
    static PassSheet sheet() {
        PassSheet s;
        s.file = &records::mailFile();
        s.displayName = "Names and Information";
        return s;
    }
};

// The pass run headless; the driver lets the program's time pass until it has ended.
double enginePass() {
    ResetProgramExitCode();
    rt::Driver driver;
    const auto start = Clock::now();
    driver.start([] {
        records::mailFile().setName("MAIL.KVF");
        MarkEveryContact().run();
    });
    while (!driver.ended()) {
        if (!rt::Scheduler::instance().waitIdle(600000)) throw std::runtime_error("no end");
        if (!driver.backend().pendingDialogs().empty())
            throw std::runtime_error("the pass showed: " +
                                     driver.backend().pendingDialogs().front()->text);
        if (driver.ended() || !driver.backend().fireNextTimer()) break;
    }
    const double seconds = secondsSince(start);
    if (!driver.finish()) throw std::runtime_error("the pass did not end");
    return seconds;
}

// Raw: every record read and written back with one autocommitted UPDATE.
double rawPass() {
    const auto start = Clock::now();
    sqlite3* mail = openRaw("MAIL.KVF");
    std::vector<sqlite3_int64> ids;
    sqlite3_stmt* all = prepare(mail, "SELECT id FROM rec ORDER BY id");
    while (sqlite3_step(all) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(all, 0));
    sqlite3_finalize(all);
    sqlite3_stmt* read = prepare(mail, "SELECT version, image FROM rec WHERE id = ?1");
    sqlite3_stmt* write =
        prepare(mail, "UPDATE rec SET version = version + 1, image = ?2 WHERE id = ?1");
    const int tab2 = records::mailFile().decl().fields()[MAI::TAB2.index()].offset;
    std::string image;
    for (sqlite3_int64 id : ids) {
        sqlite3_bind_int64(read, 1, id);
        if (sqlite3_step(read) == SQLITE_ROW)
            image.assign(static_cast<const char*>(sqlite3_column_blob(read, 1)),
                         static_cast<std::size_t>(sqlite3_column_bytes(read, 1)));
        sqlite3_reset(read);
        image[static_cast<std::size_t>(tab2)] =
            image[static_cast<std::size_t>(tab2)] == 'R' ? 'S' : 'R';
        sqlite3_bind_int64(write, 1, id);
        sqlite3_bind_blob(write, 2, image.data(), static_cast<int>(image.size()), SQLITE_STATIC);
        if (sqlite3_step(write) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(mail));
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(mail);
    return secondsSince(start);
}

// --- the other station: a process of its own, pressing Tag every 50 ms ---

struct OtherStation {
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
};

// Forked before any thread starts. Commands: a folder to work in (the presses start), "stop"
// (answers "<presses> <median> <99th percentile> <slowest>", in seconds).
OtherStation startOtherStation() {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("no pipe");
    OtherStation s;
    s.pid = fork();
    if (s.pid == 0) {
        close(down[1]);
        close(up[0]);
        FILE* in = fdopen(down[0], "r");
        char line[4096];
        while (std::fgets(line, sizeof line, in)) {
            line[std::strcspn(line, "\n")] = 0;
            if (std::strcmp(line, "quit") == 0) break;
            std::filesystem::current_path(line);
            std::vector<double> took;
            pollfd wait{down[0], POLLIN, 0};
            while (poll(&wait, 1, 50) == 0) {
                const auto start = Clock::now();
                SetTag_(TAG::Contacts + 1, 1 + static_cast<long>(took.size() % 1000), "OTHER");
                took.push_back(secondsSince(start));
            }
            if (!std::fgets(line, sizeof line, in)) break;  // "stop"
            std::sort(took.begin(), took.end());
            auto at = [&](double share) {
                if (took.empty()) return 0.0;
                return took[std::min(took.size() - 1,
                                     static_cast<std::size_t>(share * took.size()))];
            };
            const std::string answer = std::to_string(took.size()) + " " + std::to_string(at(0.5)) +
                                       " " + std::to_string(at(0.99)) + " " +
                                       std::to_string(took.empty() ? 0.0 : took.back()) + "\n";
            if (write(up[1], answer.data(), answer.size()) < 0) break;
        }
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    s.toChild = down[1];
    s.fromChild = up[0];
    return s;
}

void tell(const OtherStation& s, const std::string& line) {
    const std::string text = line + "\n";
    if (write(s.toChild, text.data(), text.size()) < 0) throw std::runtime_error("station");
}

struct Presses {
    long count = 0;
    double median = 0, p99 = 0, slowest = 0;
};

Presses stopPresses(const OtherStation& s) {
    tell(s, "stop");
    char buffer[256] = {};
    const ssize_t n = read(s.fromChild, buffer, sizeof buffer - 1);
    Presses p;
    if (n > 0) std::sscanf(buffer, "%ld %lf %lf %lf", &p.count, &p.median, &p.p99, &p.slowest);
    return p;
}

// --- peak memory of the list, in a process of its own ---

long listPeakKilobytes(long contacts, const char* self) {
    const std::string command = std::string(self) + " --list-memory " + std::to_string(contacts);
    FILE* child = popen(command.c_str(), "r");
    if (!child) return 0;
    long kilobytes = 0;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = 0;
    pclose(child);
    return kilobytes;
}

int listMemoryChild(long contacts) {
    withContactsList(contacts, [](rt::Driver& d) {
        for (int i = 0; i < 50; ++i)
            d.key("PgDn");
        firstRow(d);
    });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

double ratio(double engine, double raw) {
    return raw > 0 ? engine / raw : 0.0;
}

void line(const char* what, long contacts, double engine, double raw, const char* unit,
          double scale) {
    std::printf("%-34s %9ld  %12.3f %s  %12.3f %s  %6.2fx\n", what, contacts, engine * scale, unit,
                raw * scale, unit, ratio(engine, raw));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// A walk's rounds on both sides: the fastest of each, their ratio, and the medians' ratio.
void roundsLine(const char* what, long contacts, const std::vector<double>& engine,
                const std::vector<double>& raw, const char* unit, double scale) {
    std::printf("%-34s %9ld  %12.3f %s  %12.3f %s  %6.2fx  (medians %.2fx)\n", what, contacts,
                fastest(engine) * scale, unit, fastest(raw) * scale, unit,
                ratio(fastest(engine), fastest(raw)), ratio(median(engine), median(raw)));
}

// Beside a walk: one set-based SQLite statement of the same effect, its fastest round and the
// engine's fastest against it.
void setBasedLine(long contacts, const std::vector<double>& engine,
                  const std::vector<double>& setBased) {
    std::printf("%-34s %9ld  %15s  %12.3f s   %6.2fx  (medians %.2fx)\n",
                "  set-based SQLite, one statement", contacts, "", fastest(setBased),
                ratio(fastest(engine), fastest(setBased)), ratio(median(engine), median(setBased)));
}

// A walk's fastest round: its wall time and its processor time.
struct WalkCost {
    double seconds = 0, processorSeconds = 0;
};

// How a walk's cost grows with the file: its fastest round at each size against the size
// before (linear is 10x for ten times the contacts), in wall time and in processor time.
void growthLine(const std::string& walk, const std::map<long, WalkCost>& bySize) {
    if (bySize.size() < 2) return;
    std::string steps;
    for (auto before = bySize.begin(), at = std::next(before); at != bySize.end(); ++before, ++at) {
        char step[128];
        std::snprintf(step, sizeof step, "%s%ld to %ld contacts (%.0fx): %.1fx (processor %.1fx)",
                      steps.empty() ? "" : "; ", before->first, at->first,
                      static_cast<double>(at->first) / static_cast<double>(before->first),
                      ratio(at->second.seconds, before->second.seconds),
                      ratio(at->second.processorSeconds, before->second.processorSeconds));
        steps += step;
    }
    std::printf("%-34s grows %s\n", walk.c_str(), steps.c_str());
}

// Rounds of each walk: TOVIK_BENCH_ROUNDS, else 15 up to 10,000 contacts, 9 up to 100,000
// and 3 above. At 10,000 a walk takes some 50 ms, and one stall of the machine (a sleep of
// 0.5 ms was seen to last 36 ms on an idle one) is a large part of it. At 100,000 raw
// SQLite's own Tag All moved between 1.10 and 1.48 s from run to run in one day, and a
// round of all the walks takes some 7 s. A Tag All of a million contacts takes about 40 s
// a side on disk, and raw SQLite's alone moved between 35 and 47 s in one day.
int roundsAt(long contacts) {
    if (const char* wanted = std::getenv("TOVIK_BENCH_ROUNDS"); wanted && std::atoi(wanted) > 0)
        return std::atoi(wanted);
    return contacts <= 10000 ? 15 : contacts <= 100000 ? 9 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--list-memory") == 0)
        return listMemoryChild(std::atol(argv[2]));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const OtherStation other = startOtherStation();
    const std::vector<long> sizes = benchsupport::benchSizes();
    std::map<long, long> peak;
    // Each walk's fastest round by size: its wall time and its processor time.
    std::map<std::string, std::map<long, WalkCost>> growth;
    // TOVIK_BENCH_WALKS=tags: the tagging walks alone (Tag All, Untag All, the search), for a
    // quick look at a million contacts.
    const char* walksWanted = std::getenv("TOVIK_BENCH_WALKS");
    const bool tagWalksOnly = walksWanted && std::strcmp(walksWanted, "tags") == 0;
    std::printf("%-34s %9s  %15s  %15s  %7s\n", "walk", "contacts", "engine", "raw", "ratio");
    for (long contacts : sizes) {
        ensureMail(contacts);
        // Rounds of the engine's walks and raw SQLite's in turn; each side's fastest round makes
        // the ratio, so that one slow disk flush on either side does not.
        const int rounds = roundsAt(contacts);
        std::vector<double> tagAll, untagAll, search, searchEachPercent, searchInList, rawTag,
            rawUntag, rawFind, setTag, setUntag, setFind, engineStep, rawStep, tagAllProcessor,
            untagAllProcessor, searchProcessor, search90, search90Processor, rawFind90, setFind90,
            setTagProcessor, setUntagProcessor, setFindProcessor, setFind90Processor;
        std::string rowAfterTag, rowAfterUntag, engineTagRows;
        bool sameTagRows = false;
        long matches = 0, matches90 = 0;
        for (int round = 0; round < rounds; ++round) {
            std::filesystem::current_path(folderFor(contacts));
            benchsupport::removeTags();
            warmFileCache("MAIL.KVF");
            withContactsList(contacts, [&](rt::Driver& d) {
                tagAll.push_back(
                    pressAndSettle(d, windows::contacts_list::ContactsControl::TagAll));
                tagAllProcessor.push_back(lastWalkProcessorSeconds);
                engineTagRows = firstTagRows("TagFile_.KVF");
                rowAfterTag = firstRow(d);
                untagAll.push_back(
                    pressAndSettle(d, windows::contacts_list::ContactsControl::UntagAll));
                untagAllProcessor.push_back(lastWalkProcessorSeconds);
                rowAfterUntag = firstRow(d);
            });
            // The list calls its search form on its own thread, whose memory is mapped; the
            // search form as a program runs on a thread of its own, which maps its memory
            // again the first time after the list (about 420 pages at 10,000 contacts, 2-3 ms).
            // An untimed search maps it first, as raw SQLite's thread has its memory mapped.
            searchAndSelect(contacts, true);
            // Each search finds the tag file there and empty, as the raw search does.
            emptyTags();
            search.push_back(searchAndSelect(contacts, true));
            searchProcessor.push_back(lastWalkProcessorSeconds);
            emptyTags();
            search90.push_back(searchAndSelect(contacts, true, ninetyPercent(contacts)));
            search90Processor.push_back(lastWalkProcessorSeconds);
            if (!tagWalksOnly) {
                emptyTags();
                searchEachPercent.push_back(searchAndSelect(contacts, false));
                benchsupport::removeTags();
                withContactsList(
                    contacts, [&](rt::Driver& d) { searchInList.push_back(searchFromTheList(d)); });
            }
            std::filesystem::current_path(folderFor(contacts));
            warmFileCache("MAIL.KVF");
            rawTag.push_back(rawTagWalk(true));
            // The process never hands an id out twice for one file name, even once the file
            // is made anew: only the first round's tag rows begin at the raw side's ids.
            if (round == 0) sameTagRows = firstTagRows("RAWTAGS.KVF") == engineTagRows;
            rawUntag.push_back(rawTagWalk(false));
            rawFind.push_back(rawSearch(matches));
            const std::string phone = ninetyPercentPhone(contacts);
            rawFind90.push_back(rawSearch(
                matches90, [&](const char* image) { return ninetyPercentSelects(image, phone); }));
            long setTagged = 0, setUntagged = 0, setFound = 0;
            setTag.push_back(setBasedTag("", setTagged));
            setTagProcessor.push_back(lastWalkProcessorSeconds);
            setUntag.push_back(setBasedUntagAll(setUntagged));
            setUntagProcessor.push_back(lastWalkProcessorSeconds);
            setFind.push_back(setBasedTag(searchWhere(), setFound));
            setFindProcessor.push_back(lastWalkProcessorSeconds);
            long setFound90 = 0;
            setFind90.push_back(setBasedTag(ninetyPercentWhere(contacts), setFound90));
            setFind90Processor.push_back(lastWalkProcessorSeconds);
            if (setTagged != contacts || setUntagged != contacts || setFound != matches ||
                setFound90 != matches90)
                std::printf("  (set-based SQLite tagged %ld, untagged %ld, found %ld and %ld)\n",
                            setTagged, setUntagged, setFound, setFound90);
            if (tagWalksOnly) continue;
            engineStep.push_back(engineWalkPerRecord(contacts));
            rawStep.push_back(rawWalkPerRecord(contacts));
        }
        roundsLine("Tag All (through the list)", contacts, tagAll, rawTag, "s ", 1);
        setBasedLine(contacts, tagAll, setTag);
        roundsLine("Untag All (through the list)", contacts, untagAll, rawUntag, "s ", 1);
        setBasedLine(contacts, untagAll, setUntag);
        roundsLine("search by example, 1 % selected", contacts, search, rawFind, "s ", 1);
        setBasedLine(contacts, search, setFind);
        roundsLine("search by example, 90 % selected", contacts, search90, rawFind90, "s ", 1);
        setBasedLine(contacts, search90, setFind90);
        growth["Tag All"][contacts] = {fastest(tagAll), fastest(tagAllProcessor)};
        growth["Untag All"][contacts] = {fastest(untagAll), fastest(untagAllProcessor)};
        growth["search by example, 1 % selected"][contacts] = {fastest(search),
                                                               fastest(searchProcessor)};
        growth["search by example, 90 % selected"][contacts] = {fastest(search90),
                                                                fastest(search90Processor)};
        // Beside each, the set-based statement's own growth on the same files: what SQLite's
        // B-trees cost as the file grows, whatever the program does around them.
        growth["Tag All, set-based SQLite"][contacts] = {fastest(setTag), fastest(setTagProcessor)};
        growth["Untag All, set-based SQLite"][contacts] = {fastest(setUntag),
                                                           fastest(setUntagProcessor)};
        growth["search by example, 1 % selected, set-based SQLite"][contacts] = {
            fastest(setFind), fastest(setFindProcessor)};
        growth["search by example, 90 % selected, set-based SQLite"][contacts] = {
            fastest(setFind90), fastest(setFind90Processor)};
        if (matches90 * 10 != contacts * 9)
            std::printf("  (raw 90 %% search found %ld)\n", matches90);
        if (tagWalksOnly) continue;
        std::printf("%-34s %9ld  %12.3f s   %15s  %6.2fx  (on the driver's clock)\n",
                    "  a turn at each percent", contacts, fastest(searchEachPercent), "",
                    ratio(fastest(searchEachPercent), fastest(rawFind)));
        std::printf("%-34s %9ld  %12.3f s   (the search from the list, until it shows the tags)\n",
                    "  and the list shown again", contacts, fastest(searchInList));
        roundsLine("full walk, per record", contacts, engineStep, rawStep, "us", 1e6);
        // The pass takes minutes at 100,000 and about half an hour at 1,000,000: it runs up to
        // 100,000; TOVIK_BENCH_PASS=0 leaves it out, TOVIK_BENCH_PASS=1 runs it at every size.
        const char* passWanted = std::getenv("TOVIK_BENCH_PASS");
        const bool passAlways = passWanted && std::strcmp(passWanted, "1") == 0;
        const bool passNever = passWanted && std::strcmp(passWanted, "0") == 0;
        if ((contacts <= 100000 || passAlways) && !passNever) {
            const double pass = enginePass();
            line("batch pass writing every record", contacts, pass, rawPass(), "s ", 1);
        }

        // Two stations: this one tags every contact while the other presses Tag.
        benchsupport::removeTags();
        double tagAllShared = 0;
        tell(other, folderFor(contacts).string());
        withContactsList(contacts, [&](rt::Driver& d) {
            tagAllShared = pressAndSettle(d, windows::contacts_list::ContactsControl::TagAll);
        });
        const Presses presses = stopPresses(other);
        std::printf(
            "%-34s %9ld  Tag All %.3f s; the other station's %ld Tag presses took "
            "%.3f s (median), %.3f s (99th percentile), %.3f s at the slowest\n",
            "two stations", contacts, tagAllShared, presses.count, presses.median, presses.p99,
            presses.slowest);
        peak[contacts] = listPeakKilobytes(contacts, self.c_str());
        std::printf("%-34s %9ld  %12ld kB\n", "contacts list, peak memory", contacts,
                    peak[contacts]);
        if (rowAfterTag.rfind("X", 0) != 0 || rowAfterUntag.rfind("X", 0) == 0)
            std::printf("  (the list's first row did not show the tags: '%s' / '%s')\n",
                        rowAfterTag.c_str(), rowAfterUntag.c_str());
        if (!sameTagRows) std::printf("  (raw SQLite's tag rows are not the engine's)\n");
        if (matches * 100 != contacts) std::printf("  (raw search found %ld)\n", matches);
        std::fflush(stdout);
    }
    if (peak.count(10000))
        for (const auto& [contacts, kb] : peak)
            std::printf("%-34s %9ld  %6.2fx the list with 10,000\n", "contacts list, peak memory",
                        contacts, static_cast<double>(kb) / static_cast<double>(peak[10000]));
    if (sizes.size() > 1)
        std::printf(
            "\nthe engine's fastest round against the size before (linear: as the "
            "contacts)\n");
    for (const auto& [walk, bySize] : growth)
        growthLine(walk, bySize);
    tell(other, "quit");
    waitpid(other.pid, nullptr, 0);
    return 0;
}
