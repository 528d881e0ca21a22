// The adding pass of an import of contacts (first and last names) through the progress window:
// in real widgets (the Qt backend, offscreen; the window's timer on the wall clock) and
// headless (the program's own clock, the driver letting time pass), beside a plain reader of
// the lines inserting the same values into an SQLite table with an index on each column, in
// one transaction. Sizes as the other benchmarks (10,000 lines unless TOVIK_BENCH_SIZES).

#include <sqlite3.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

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

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void enterFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "tovik_bench_import_qt";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

void writeLines(long lines) {
    std::ofstream out("in.csv", std::ios::binary);
    for (long n = 1; n <= lines; ++n)
        out << "\"Ann" << n << "\",\"Lee" << n % 977 << "\"\r\n";
}

void freshContacts() {
    std::filesystem::remove("MAIL.KVF");
    MAIL.create();
}

long added = 0;

// What the import window runs once the columns are assigned: the check and the adding pass.
void importProgram() {
    ImportJob job;
    job.module = "Tovik042";
    job.file = &MAIL;
    job.addErrorCaption = "Cannot ADD to MAIL!";
    job.columns = {{"@s20", {"MAI:FirstName"}, {}}, {"@s20", {"MAI:LastName"}, {}}};
    job.expectedBytes = OpenImportFile("in.csv");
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

double qtImport() {
    freshContacts();
    ResetProgramExitCode();
    rt::qt::QtBackend backend;
    rt::Scheduler& scheduler = rt::Scheduler::instance();
    const auto start = Clock::now();
    scheduler.startProgram(backend, importProgram);
    runEventsUntil([&] { return scheduler.programEnded(); });
    const double seconds = secondsSince(start);
    QCoreApplication::processEvents();
    if (!scheduler.programEnded()) throw std::runtime_error("the Qt import did not end");
    return seconds;
}

double headlessImport() {
    freshContacts();
    ResetProgramExitCode();
    rt::Driver driver;
    const auto start = Clock::now();
    driver.start(importProgram);
    try {
        driver.waitWindow("(the import has ended)");  // lets the program's time pass
    } catch (const rt::DriverError&) {
    }
    const double seconds = secondsSince(start);
    if (!driver.ended()) throw std::runtime_error("the headless import did not end");
    driver.finish();
    return seconds;
}

double plainImport() {
    std::filesystem::remove("plain.db");
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open("plain.db", &db);
    sqlite3_exec(db,
                 "CREATE TABLE t(first, last); CREATE INDEX tf ON t(first); "
                 "CREATE INDEX tl ON t(last); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
    std::ifstream in("in.csv", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const std::size_t comma = line.find("\",\"");
        const std::size_t end = line.rfind('"');
        if (comma == std::string::npos) continue;
        sqlite3_bind_text(insert, 1, line.data() + 1, static_cast<int>(comma - 1), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, line.data() + comma + 3, static_cast<int>(end - comma - 3),
                          SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return secondsSince(start);
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    rt::qt::ensureApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    enterFolder();
    std::printf("%-28s %9s  %15s  %15s  %7s\n", "import of contacts", "lines", "program", "plain",
                "ratio");
    for (long lines : benchsupport::benchSizes()) {
        writeLines(lines);
        const double plain = plainImport();
        const double qt = qtImport();
        const long qtAdded = added;
        const double headless = headlessImport();
        if (qtAdded != lines || added != lines)
            std::printf("  (added: %ld in widgets, %ld headless)\n", qtAdded, added);
        for (const auto& [what, seconds] :
             {std::pair{"  in widgets (Qt)", qt}, std::pair{"  headless", headless}})
            std::printf("%-28s %9ld  %12.3f s   %12.3f s   %6.2fx\n", what, lines, seconds, plain,
                        seconds / plain);
        std::printf("%-28s %9ld  %12.2fx\n", "  widgets / headless", lines, qt / headless);
        std::fflush(stdout);
    }
    return 0;
}
