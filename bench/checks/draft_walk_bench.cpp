// The draft run's opening at scale: its walk over every check (the drafts as the run found
// them, and the claims of the runs going on), with another connection writing beside it all
// the while; the refusal asked when "Continue" is pressed, and the count of the tagged drafts
// that a starting number near the check number's end needs. Beside them, raw SQLite reading
// every record once. The folder of tagged drafts is made once in the temporary folder.
//
//   TOVIK_BENCH_SIZES=100000 build/bench/bench_draft_walk

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/support/bench_sizes.h"
#include "checks/check_claims.h"
#include "checks/draft_run.h"
#include "frame/tag_writes.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "records/tag_file.h"
#include "runtime/data/transaction.h"
#include "runtime/text/day_number.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `count` drafts of 3 left, every one tagged to print, in a folder of their own.
void enterDraftFolder(long count) {
    const fs::path folder =
        fs::temp_directory_path() / ("tovik-bench-drafts-" + std::to_string(count));
    const bool made = fs::exists(folder / "done");
    fs::create_directories(folder);
    fs::current_path(folder);
    if (made) return;
    CHECKS.remove();
    CHECKS.create();
    CHECKS.open();
    rt::logout(60, {&CHECKS});
    for (long i = 1; i <= count; ++i) {
        CHECKS.clear();
        CHE::CHECKID.setInteger(i);
        CHE::FIRSTNAME.setText("Ann");
        CHE::LASTNAME.setText("Client " + std::to_string(i));
        CHE::PAYTO.setText("Payee " + std::to_string(i % 500));
        CHE::AMOUNT.setNumber(rt::Decimal("10.00"));
        CHE::CHECKDATE.setInteger(rt::date(3, 1, 2026));
        CHE::X1.setText("5");
        CHE::X2.setText("3");
        CHE::CHECKNUMBER.setText("700");
        if (CHECKS.add() != 0) throw std::runtime_error("a draft could not be added");
    }
    rt::commit();
    OpenTagFile_();
    NewTag_(TAG::MonthlyDrafts);
    {
        TagWriteBatch batch;
        CHECKS.set(CHE::KEYCHECKID);
        while (CHECKS.next() == 0)
            SetTag_(TAG::MonthlyDrafts, static_cast<long>(CHECKS.pointer()), "");
        batch.finish();
    }
    CloseTagFile_();
    CHECKS.close();
    std::ofstream(folder / "done") << "made\n";
}

// Another station writing all the while: one small write transaction after another on its
// own connection; the longest that one of them waited for its commit.
class WritingStation {
  public:
    explicit WritingStation(const std::string& file)
        : thread_([this, file] {
              sqlite3* db = nullptr;
              sqlite3_open(file.c_str(), &db);
              sqlite3_busy_timeout(db, 60000);
              while (!stop_) {
                  const auto start = Clock::now();
                  sqlite3_exec(
                      db, "BEGIN IMMEDIATE; UPDATE rec SET version = version WHERE id = 1; COMMIT",
                      nullptr, nullptr, nullptr);
                  longest_ = std::max(longest_.load(), secondsSince(start));
                  ++writes_;
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
              sqlite3_close(db);
          }) {}
    ~WritingStation() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    double longest() const { return longest_; }
    long writes() const { return writes_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<double> longest_{0};
    std::atomic<long> writes_{0};
    std::thread thread_;
};

bool taggedDraft() {
    return GetTag_(TAG::MonthlyDrafts, static_cast<long>(CHECKS.pointer())) != 0;
}

// The run's opening walk, with a station writing beside it.
void BM_DraftRunOpeningWalk(benchmark::State& state) {
    enterDraftFolder(state.range(0));
    double longestWrite = 0;
    for (auto _ : state) {
        CHECKS.open();
        OpenTagFile_();
        WritingStation beside(CHECKS.name());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = Clock::now();
        CheckRunClaims claims(draftClaimWords());
        claims.rememberAsFound({&CHE::CHECKNUMBER, &CHE::CHECKDATE, &CHE::X2}, taggedDraft,
                               {&TagFile});
        state.SetIterationTime(secondsSince(start));
        beside.stop();
        longestWrite = std::max(longestWrite, beside.longest());
        CloseTagFile_();
        CHECKS.close();
    }
    state.counters["longest write beside (s)"] = longestWrite;
}

// "Continue": the refusal of a run whose last number would not fit.
void BM_ContinueRefusal(benchmark::State& state) {
    enterDraftFolder(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        const draft_run::RunCheck check = draft_run::checkRun("1001", "Tovik093");
        state.SetIterationTime(secondsSince(start));
        if (!check.mayStart()) throw std::runtime_error(check.refusal);
    }
}

// "Continue" from a number so near the field's end that the tagged drafts are counted: the
// count, in its steps, every draft tagged.
void BM_ContinueCount(benchmark::State& state) {
    enterDraftFolder(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::optional<long> drafts =
            draft_run::countTaggedDrafts([](std::size_t, std::size_t) { return true; });
        state.SetIterationTime(secondsSince(start));
        if (drafts != state.range(0)) throw std::runtime_error("drafts missing from the count");
    }
}

// Raw SQLite: every record read once, in one read transaction.
void BM_RawReadOfEveryRecord(benchmark::State& state) {
    enterDraftFolder(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3* db = nullptr;
        sqlite3_open("CHECKS.KVF", &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, version, image FROM rec ORDER BY id", -1, &s, nullptr);
        long rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            rows += sqlite3_column_bytes(s, 2) > 0;
        sqlite3_finalize(s);
        sqlite3_close(db);
        state.SetIterationTime(secondsSince(start));
        if (rows != state.range(0)) throw std::runtime_error("rows missing");
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const long n : benchsupport::benchSizes()) {
        for (auto* b :
             {benchmark::RegisterBenchmark("DraftRunOpeningWalk", BM_DraftRunOpeningWalk),
              benchmark::RegisterBenchmark("ContinueRefusal", BM_ContinueRefusal),
              benchmark::RegisterBenchmark("ContinueCount", BM_ContinueCount),
              benchmark::RegisterBenchmark("RawReadOfEveryRecord", BM_RawReadOfEveryRecord)})
            b->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
