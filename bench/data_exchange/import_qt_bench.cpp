// An import of contacts (first and last name, company, city, state and ZIP) through the progress
// window, its check and its adding pass: in real widgets (the Qt backend, offscreen; the window's
// timer on the wall clock) and headless (the program's own clock, the driver letting time pass),
// beside the best plain SQLite does for the same effect: a reader of the lines inserting the same
// values with one prepared statement in one transaction into a table with the same indexes as the
// contacts file's keys; and beside the same plain SQLite committing each second, as the import
// commits its groups, with its values as they are and blank padded to their fields' widths as the
// program's keys hold them: these show how much of the growth from one size to the next the commits
// and the width of the keys bring. Each run's wall and processor time, its peak memory (the
// process's high-water mark, reset before the run once the heap freed before it is given back) and
// the bytes it wrote (journals included); with more than one size, how each grows from one size to
// the next. Sizes as the other benchmarks (10,000 lines unless TOVIK_BENCH_SIZES); the input files
// are kept in the temporary folder for later runs. TOVIK_BENCH_ROUNDS rounds (the runs in turn, the
// fastest of each kept) and TOVIK_BENCH_IMPORT (which runs beside plain SQLite) as said below.

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/bench_sizes.h"
#include "data_exchange/csv_file.h"
#include "data_exchange/import_pass.h"
#include "drivers/driver.h"
#include "frame/program_end.h"
#include "records/mail.h"
#include "runtime/qt/page_painter.h"
#include "runtime/qt/qt_backend.h"
#include "runtime/ui/scheduler.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fields the file's columns fill, in their order.
const std::vector<std::string> kImported = {"MAI:FirstName", "MAI:LastName", "MAI:CompanyName",
                                            "MAI:City",      "MAI:State",    "MAI:Zip"};

// One run: wall and processor seconds, the process's peak memory during it and the bytes it
// handed to the files it wrote (journals included).
struct Cost {
    double seconds = 0, processorSeconds = 0;
    long peakKilobytes = 0;
    double writtenMegabytes = 0;
};

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The peak resident memory since resetPeak() (VmHWM, in kB).
long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The bytes the process has handed to write calls so far (wchar).
double writtenBytes() {
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("wchar:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

// The heap an earlier run freed goes back to the system first, so that a run's peak is its own.
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

Cost measure(const std::function<void()>& run) {
    resetPeak();
    const double processorBefore = processorSeconds();
    const double writtenBefore = writtenBytes();
    const auto start = Clock::now();
    run();
    Cost cost;
    cost.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cost.processorSeconds = processorSeconds() - processorBefore;
    cost.peakKilobytes = peakKilobytes();
    cost.writtenMegabytes = (writtenBytes() - writtenBefore) / 1e6;
    return cost;
}

void enterFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "tovik_bench_import_qt";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

// The input file of `lines` contacts, made once and kept.
std::string inputFile(long lines) {
    const std::string name = "contacts-" + std::to_string(lines) + ".csv";
    if (std::filesystem::exists(name)) return name;
    const std::string part = name + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        char zip[8];
        for (long n = 1; n <= lines; ++n) {
            std::snprintf(zip, sizeof zip, "%05ld", n * 37 % 100000);
            out << "\"Ann" << n << "\",\"Lee" << n % 977 << "\",\"Company " << n * 7919 % 50021
                << "\",\"City" << n % 3001 << "\",\"" << static_cast<char>('A' + n % 26)
                << static_cast<char>('A' + n / 26 % 26) << "\",\"" << zip << "\"\r\n";
        }
    }
    std::filesystem::rename(part, name);
    return name;
}

void freshContacts() {
    std::filesystem::remove("MAIL.KVF");
    MAIL.create();
}

std::string input;
long added = 0;

// What the import window runs once the columns are assigned: the check and the adding pass.
void importProgram() {
    ImportJob job;
    job.module = "Tovik042";
    job.file = &MAIL;
    job.addErrorCaption = "Cannot ADD to MAIL!";
    for (const std::string& field : kImported)
        job.columns.push_back({"@s30", {field}, {}});
    job.expectedBytes = OpenImportFile(input);
    bool completed = false;
    ImportCheck check;
    added = RunImportPass(job, completed, check);
    CloseImportFile();
}

void runEventsUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    check.start(1);
    QTimer::singleShot(3600000, &loop, &QEventLoop::quit);
    loop.exec();
}

void qtImport() {
    ResetProgramExitCode();
    rt::qt::QtBackend backend;
    rt::Scheduler& scheduler = rt::Scheduler::instance();
    scheduler.startProgram(backend, importProgram);
    runEventsUntil([&] { return scheduler.programEnded(); });
    QCoreApplication::processEvents();
    if (!scheduler.programEnded()) throw std::runtime_error("the Qt import did not end");
}

// The driver's timer rounds until the program ends: a wait for a window gives up after some
// rounds without a change on the screen, and a million lines go 10,000 to a percent.
void headlessImport() {
    ResetProgramExitCode();
    rt::Driver driver;
    driver.start(importProgram);
    do {
        driver.settle();
    } while (!driver.ended() && driver.backend().pendingDialogs().empty() &&
             driver.backend().fireNextTimer());
    if (!driver.ended()) throw std::runtime_error("the headless import did not end");
    driver.finish();
}

std::string columnOf(const rt::FieldDecl& field) {
    return field.name.substr(field.name.find(':') + 1);
}

// The plain table: a column for each field of the contacts file's keys (those the file leaves
// out blank, as the program stores them) and an index for each key, as the file declares it.
std::string plainSchema() {
    const rt::FileDecl& decl = MAIL.decl();
    std::set<int> fields;
    for (const rt::KeyDecl& key : decl.keys())
        for (const rt::KeyComponent& c : key.components)
            fields.insert(c.field);
    std::string sql = "CREATE TABLE mail(";
    for (int f : fields) {
        const rt::FieldDecl& field = decl.fields()[f];
        sql += (f == *fields.begin() ? "" : ", ") + columnOf(field) +
               (field.type == rt::FieldType::String ? " TEXT DEFAULT ''" : " DEFAULT 0");
    }
    sql += ");";
    for (std::size_t k = 0; k < decl.keys().size(); ++k) {
        const rt::KeyDecl& key = decl.keys()[k];
        sql += std::string("CREATE ") + (key.unique() ? "UNIQUE " : "") + "INDEX i" +
               std::to_string(k) + " ON mail(";
        for (const rt::KeyComponent& c : key.components) {
            const rt::FieldDecl& field = decl.fields()[c.field];
            sql += (&c == &key.components.front() ? "" : ", ") + columnOf(field) +
                   (key.noCase() && field.type == rt::FieldType::String ? " COLLATE NOCASE" : "") +
                   (c.descending ? " DESC" : "");
        }
        sql += ");";
    }
    return sql;
}

// Plain SQLite inserting the file's rows: one prepared statement, a cache of 64 MB, and
// either one transaction for all (the best it does) or, as the program's import must so that
// other stations go on writing beside it, a commit each second (its rollback journal and the
// syncs of each commit included). With `wideValues` each value is stored blank padded to its
// field's width, as wide as the program's keys hold it, so that its indexes take as many
// pages as the contacts file's keys.
void plainRows(bool commitEachSecond, bool wideValues) {
    std::filesystem::remove("plain.db");
    sqlite3* db = nullptr;
    sqlite3_open("plain.db", &db);
    sqlite3_exec(db, ("PRAGMA cache_size = -65536;" + plainSchema() + "BEGIN").c_str(), nullptr,
                 nullptr, nullptr);
    std::string insert = "INSERT INTO mail(";
    for (const std::string& field : kImported)
        insert += (&field == &kImported.front() ? "" : ", ") + field.substr(4);
    insert += ") VALUES(?1, ?2, ?3, ?4, ?5, ?6)";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr);
    std::vector<std::size_t> widths;
    for (const std::string& field : kImported)
        widths.push_back(
            static_cast<std::size_t>(MAIL.decl().fields()[MAIL.decl().fieldIndex(field)].size));
    std::vector<std::string> values(kImported.size());
    std::ifstream in(input, std::ios::binary);
    long rows = 0;
    auto groupStarted = Clock::now();
    for (std::string line; std::getline(in, line);) {
        // "a","b",...,"f"\r
        std::size_t begin = 1;
        for (int column = 1; column <= static_cast<int>(kImported.size()); ++column) {
            std::size_t end = line.find('"', begin);
            if (end == std::string::npos) break;
            std::string& value = values[static_cast<std::size_t>(column - 1)];
            value.assign(line, begin, end - begin);
            if (wideValues) value.resize(std::max(value.size(), widths[column - 1]), ' ');
            sqlite3_bind_text(statement, column, value.data(), static_cast<int>(value.size()),
                              SQLITE_STATIC);
            begin = end + 3;
        }
        rows += sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        if (commitEachSecond && Clock::now() - groupStarted >= std::chrono::seconds(1)) {
            sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
            groupStarted = Clock::now();
        }
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    added = rows;
}

void plainImport() {
    plainRows(false, false);
}

void plainImportEachSecond() {
    plainRows(true, false);
}

void plainImportWideEachSecond() {
    plainRows(true, true);
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0.0;
}

void costLine(const char* what, long lines, const Cost& cost, const Cost& plain) {
    std::printf("%-24s %9ld  %10.3f s  %10.3f s  %10ld kB  %9.0f MB  %7.2fx  (processor %.2fx)\n",
                what, lines, cost.seconds, cost.processorSeconds, cost.peakKilobytes,
                cost.writtenMegabytes, ratio(cost.seconds, plain.seconds),
                ratio(cost.processorSeconds, plain.processorSeconds));
}

// How a run grows from one size to the next (linear: as the lines).
void growthLine(const std::string& what, const std::map<long, Cost>& bySize) {
    if (bySize.size() < 2) return;
    std::string steps;
    for (auto before = bySize.begin(), at = std::next(before); at != bySize.end(); ++before, ++at) {
        char step[160];
        std::snprintf(step, sizeof step,
                      "%s%ld to %ld lines (%.0fx): %.1fx (processor %.1fx, peak memory %.2fx)",
                      steps.empty() ? "" : "; ", before->first, at->first,
                      static_cast<double>(at->first) / static_cast<double>(before->first),
                      ratio(at->second.seconds, before->second.seconds),
                      ratio(at->second.processorSeconds, before->second.processorSeconds),
                      ratio(static_cast<double>(at->second.peakKilobytes),
                            static_cast<double>(before->second.peakKilobytes)));
        steps += step;
    }
    std::printf("%-24s grows %s\n", what.c_str(), steps.c_str());
}

// Whether TOVIK_BENCH_IMPORT names the run ("plain-seconds,plain-wide,qt,headless"; all
// unless set).
// Plain SQLite in one transaction always runs: the others are measured against it.
bool wanted(const char* run) {
    const char* text = std::getenv("TOVIK_BENCH_IMPORT");
    if (!text || !*text) return true;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        if (item == run) return true;
    return false;
}

// Rounds of the runs at each size: TOVIK_BENCH_ROUNDS, 1 unless set.
int rounds() {
    const char* text = std::getenv("TOVIK_BENCH_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 1;
}

struct Run {
    const char* name;  // as TOVIK_BENCH_IMPORT names it
    const char* what;
    void (*run)();
    void (*fresh)();  // before each round
};

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    rt::qt::ensureApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    enterFolder();
    std::printf("%-24s %9s  %12s  %12s  %13s  %12s  %8s\n", "import of contacts", "lines", "wall",
                "processor", "peak memory", "written", "/ plain");
    const std::vector<Run> all = {
        {"plain", "  plain SQLite", plainImport, nullptr},
        {"plain-seconds", "  plain, commit a second", plainImportEachSecond, nullptr},
        {"plain-wide", "  plain wide, a second", plainImportWideEachSecond, nullptr},
        {"qt", "  in widgets (Qt)", qtImport, freshContacts},
        {"headless", "  headless", headlessImport, freshContacts}};
    std::vector<Run> runs;
    for (const Run& run : all)
        if (run.run == plainImport || wanted(run.name)) runs.push_back(run);
    std::map<std::string, std::map<long, Cost>> growth;
    for (long lines : benchsupport::benchSizes()) {
        input = inputFile(lines);
        // The rounds take the runs in turn, so that a busy moment of the machine falls on
        // each alike; each run's fastest round is kept.
        std::map<std::string, Cost> fastest;
        for (int round = 0; round < rounds(); ++round) {
            for (const Run& run : runs) {
                if (run.fresh) run.fresh();
                const Cost cost = measure(run.run);
                if (added != lines) std::printf("  (%s added %ld)\n", run.what + 2, added);
                auto kept = fastest.find(run.what);
                if (kept == fastest.end() || cost.seconds < kept->second.seconds)
                    fastest[run.what] = cost;
            }
        }
        const Cost& plain = fastest.at("  plain SQLite");
        for (const Run& run : runs) {
            costLine(run.what, lines, fastest.at(run.what), plain);
            growth[run.what][lines] = fastest.at(run.what);
        }
        std::fflush(stdout);
    }
    if (growth.begin()->second.size() > 1)
        std::printf("\neach run against the size before (linear: as the lines)\n");
    for (const auto& [what, bySize] : growth)
        growthLine(what, bySize);
    return 0;
}
