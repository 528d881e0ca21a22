// Reading import files that are no good: 40,000 lines whose quote never closes, and a file of
// 200 MB without a line end, each beside a plain reader doing the same work (a pass over the
// bytes that splits lines and follows the quotes). The program refuses each line, or the
// file, in time that grows with the bytes it must read.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_exchange/csv_file.h"

namespace {

std::filesystem::path folder() {
    static const std::filesystem::path f = [] {
        auto p = std::filesystem::temp_directory_path() / "tovik_bench_import_reading";
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }();
    return f;
}

const std::string& openQuotesFile() {
    static const std::string name = [] {
        const std::string path = (folder() / "open_quotes.csv").string();
        std::ofstream out(path, std::ios::binary);
        for (int n = 0; n < 40000; ++n)
            out << "\"Ann" << n << "\",\"12\"\"\r\n";
        return path;
    }();
    return name;
}

const std::string& noLineEndsFile() {
    static const std::string name = [] {
        const std::string path = (folder() / "no_line_ends.csv").string();
        std::ofstream out(path, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int n = 0; n < 200; ++n)
            out << block;
        return path;
    }();
    return name;
}

// The plain reader: one pass over the file in blocks, counting records as a reader of
// quoted values does (a line end inside quotes belongs to the value).
long plainRecords(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::vector<char> block(1 << 16);
    long records = 0;
    bool quoted = false;
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            if (block[i] == '"') quoted = !quoted;
            if (block[i] == '\n' && !quoted) ++records;
        }
    }
    std::fclose(f);
    return records;
}

void BM_ProgramReadsOpenQuotes(benchmark::State& state) {
    const std::string& path = openQuotesFile();
    for (auto _ : state) {
        long records = 0;
        if (OpenImportFile(path) > 0) {
            while (ReadImportLine() != 0)
                ++records;
            CloseImportFile();
        }
        benchmark::DoNotOptimize(records);
        state.counters["records"] = static_cast<double>(records);
    }
}
BENCHMARK(BM_ProgramReadsOpenQuotes)->Unit(benchmark::kMillisecond);

void BM_PlainReaderOpenQuotes(benchmark::State& state) {
    const std::string& path = openQuotesFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRecords(path));
}
BENCHMARK(BM_PlainReaderOpenQuotes)->Unit(benchmark::kMillisecond);

// The program refuses the file at its first line, longer than any record.
void BM_ProgramRefusesNoLineEnds(benchmark::State& state) {
    const std::string& path = noLineEndsFile();
    for (auto _ : state) {
        const auto size = OpenImportFile(path);
        if (size > 0) CloseImportFile();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_ProgramRefusesNoLineEnds)->Unit(benchmark::kMillisecond);

void BM_PlainReaderNoLineEnds(benchmark::State& state) {
    const std::string& path = noLineEndsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRecords(path));
}
BENCHMARK(BM_PlainReaderNoLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
