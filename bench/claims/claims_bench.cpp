// The put-back of a killed print run's claims at the next opening, 1,000 and 10,000 of them,
// beside raw SQLite doing the same updates in one transaction (each record read, written back
// with its version raised, its claim row deleted), and beside a plain opening with nothing to
// put back. Seconds a put-back; claims per second.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "drivers/driver.h"
#include "frame/print_claims.h"
#include "frame/program_end.h"
#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

rt::RecordFile& things() {
    static rt::RecordFile* file =
        new rt::RecordFile(rt::FileDecl("BENCHCLM", "BCL:")
                               .attributes(rt::CREATE | rt::THREAD)
                               .STRING("BCL:NAME", 20)
                               .LONG("BCL:COUNT")
                               .KEY("BCL:KEYNAME", rt::DUP | rt::NOCASE, {"BCL:NAME"}));
    return *file;
}

ClaimWords words() {
    return {"things", "Thing Printing", {}};
}

// A fresh folder holding `count` records, each claimed by a run that was then killed: the
// records and the claims are written in one transaction each, not claim by claim.
fs::path killedRunFolder(long count) {
    const fs::path folder = fs::temp_directory_path() / "tovik-bench-claims";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    rt::RecordFile& file = things();
    file.create();
    file.open();
    std::vector<std::int64_t> pointers;
    rt::logout(60, {&file});
    for (long i = 0; i < count; ++i) {
        file.clear();
        file.buf().setText("BCL:NAME", "Thing " + std::to_string(i));
        file.buf().setInteger("BCL:COUNT", 1);
        file.add();
        pointers.push_back(file.pointer());
    }
    rt::commit();
    {
        PrintClaims killed(file, words());
        rt::logout(60, {&file});
        for (std::int64_t p : pointers) {
            file.getPointer(p);
            if (killed.claim([] { return PrintClaims::Verdict::Claim; },
                             [&file] { file.buf().setInteger("BCL:COUNT", 2); }) !=
                PrintClaims::Outcome::Claimed)
                throw std::runtime_error("a claim failed: " + killed.lastError());
        }
        rt::commit();
    }
    file.close();
    return folder;
}

// Runs `body` as the program's procedure, answering its messages; its seconds.
double asTheProgram(const std::function<double()>& body) {
    ResetProgramExitCode();
    double seconds = -1;
    rt::Driver driver;
    driver.start([&] { seconds = body(); });
    for (int round = 0; round < 100 && !driver.ended(); ++round) {
        driver.settle();
        const auto dialogs = driver.backend().pendingDialogs();
        if (dialogs.empty()) break;
        rt::answerDialog(dialogs.front(), dialogs.front()->defaultButton);
    }
    if (!driver.finish() || seconds < 0) throw std::runtime_error("the put-back did not end");
    return seconds;
}

// The engine: the opening of the file and the put-back of every claim of the killed run.
void BM_PutBackOfAKilledRun(benchmark::State& state) {
    const long count = state.range(0);
    for (auto _ : state) {
        double seconds = 0;
        asTheProgram([&] {
            killedRunFolder(count);
            const auto start = Clock::now();
            things().open();
            const PutBack result = PutBackAbandonedClaims(things(), {words()});
            things().close();
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (result.putBack.size() != static_cast<std::size_t>(count)) seconds = -1;
            return seconds;
        });
        state.SetIterationTime(seconds);
    }
    state.counters["claims/s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PutBackOfAKilledRun)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A plain opening: the same file without claims, opened and its notes looked at.
void BM_PlainOpening(benchmark::State& state) {
    const long count = state.range(0);
    for (auto _ : state) {
        double seconds = 0;
        asTheProgram([&] {
            killedRunFolder(count);
            things().open();
            PutBackAbandonedClaims(things(), {words()});  // the killed run's claims go
            things().close();
            const auto start = Clock::now();
            things().open();
            PutBackAbandonedClaims(things(), {words()});
            things().close();
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            return seconds;
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PlainOpening)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return s;
}

// Raw SQLite: the same claims, each record read and written back with its version raised and
// its claim row deleted, all in one transaction.
void BM_RawPutBackInOneTransaction(benchmark::State& state) {
    const long count = state.range(0);
    for (auto _ : state) {
        asTheProgram([&] {
            killedRunFolder(count);
            return 0.0;
        });
        const auto start = Clock::now();
        sqlite3* db = nullptr;
        if (sqlite3_open("BENCHCLM.KVF", &db) != SQLITE_OK) throw std::runtime_error("open");
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* claims = prepare(db, "SELECT tag, id, version, note FROM write_notes");
        sqlite3_stmt* read = prepare(db, "SELECT version, image FROM rec WHERE id = ?1");
        sqlite3_stmt* write =
            prepare(db, "UPDATE rec SET version = version + 1, image = ?2 WHERE id = ?1");
        sqlite3_stmt* drop = prepare(db, "DELETE FROM write_notes WHERE tag = ?1 AND id = ?2");
        long done = 0;
        while (sqlite3_step(claims) == SQLITE_ROW) {
            const sqlite3_int64 id = sqlite3_column_int64(claims, 1);
            sqlite3_bind_int64(read, 1, id);
            if (sqlite3_step(read) != SQLITE_ROW) throw std::runtime_error("read");
            const std::string image(static_cast<const char*>(sqlite3_column_blob(read, 1)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(read, 1)));
            sqlite3_reset(read);
            sqlite3_bind_int64(write, 1, id);
            sqlite3_bind_blob(write, 2, image.data(), static_cast<int>(image.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(write) != SQLITE_DONE) throw std::runtime_error("write");
            sqlite3_reset(write);
            sqlite3_bind_value(drop, 1, sqlite3_column_value(claims, 0));
            sqlite3_bind_int64(drop, 2, id);
            if (sqlite3_step(drop) != SQLITE_DONE) throw std::runtime_error("drop");
            sqlite3_reset(drop);
            ++done;
        }
        for (sqlite3_stmt* s : {claims, read, write, drop})
            sqlite3_finalize(s);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("commit");
        sqlite3_close(db);
        if (done != count) throw std::runtime_error("the raw put-back missed claims");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["claims/s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawPutBackInOneTransaction)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
