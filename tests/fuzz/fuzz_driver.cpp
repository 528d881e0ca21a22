// Runs a fuzz target without libFuzzer (the build with g++): each seed file named on the
// command line (or held in a folder named there), then random mutations of them, until a number
// of inputs or seconds is reached. A target that crashes or trips a sanitizer ends the run; the
// input it was given is then written to fuzz-finding-NAME in the current folder, to be run
// again by naming that file alone.
//   TOVIK_FUZZ_RUNS     mutations after the seeds (default 2000)
//   TOVIK_FUZZ_SECONDS  the most seconds they take (default 5)
//   TOVIK_FUZZ_SEED     the random seed (default 1, so that a run can be repeated)
//   TOVIK_FUZZ_MAX_LEN  the longest input made (default 65536)
//   TOVIK_FUZZ_TIMEOUT  the most seconds one input may take (default 10): a finding too

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input under way, written out when the process dies on it.
const Bytes* current = nullptr;
char findingName[512] = "fuzz-finding";

void writeFinding() {
    if (!current) return;
    const int fd = ::open(findingName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < current->size()) {
        const ssize_t n = ::write(fd, current->data() + done, current->size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const char said[] = "\nfuzz driver: the input is kept in ";
    [[maybe_unused]] ssize_t ignored = ::write(2, said, sizeof said - 1);
    ignored = ::write(2, findingName, std::strlen(findingName));
    ignored = ::write(2, "\n", 1);
}

void onFatalSignal(int signal) {
    if (signal == SIGALRM) {
        static const char said[] = "\nfuzz driver: one input took longer than its time\n";
        [[maybe_unused]] ssize_t ignored = ::write(2, said, sizeof said - 1);
    }
    writeFinding();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned inputSeconds = 10;

void run(const Bytes& input) {
    current = &input;
    ::alarm(inputSeconds);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ::alarm(0);
    current = nullptr;
}

// One random change of the kinds that find faults in readers: bits flipped, bytes set to
// edge values, bytes inserted, removed or repeated, a stretch of another seed spliced in.
Bytes mutate(const Bytes& from, const std::vector<Bytes>& seeds, std::mt19937_64& random,
             std::size_t maxLength) {
    Bytes out = from;
    auto pick = [&random](std::size_t n) {
        return n == 0 ? 0 : static_cast<std::size_t>(random() % n);
    };
    static const std::uint8_t edges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x20, 0x0A,
                                         0x0D, 0x22, 0x2C, 0x1A, 0x40, 0x10, 0x08, 0xC3};
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) {
        switch (random() % 7) {
            case 0:
                if (!out.empty())
                    out[pick(out.size())] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:
                if (!out.empty()) out[pick(out.size())] = edges[pick(std::size(edges))];
                break;
            case 2:
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(out.size() + 1)),
                           static_cast<std::uint8_t>(random()));
                break;
            case 3:
                if (!out.empty()) {
                    const std::size_t at = pick(out.size());
                    const std::size_t n = std::min(out.size() - at, 1 + pick(16));
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                              out.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4:
                if (!out.empty()) {
                    const std::size_t at = pick(out.size());
                    const std::size_t n = std::min(out.size() - at, 1 + pick(64));
                    const Bytes stretch(out.begin() + static_cast<std::ptrdiff_t>(at),
                                        out.begin() + static_cast<std::ptrdiff_t>(at + n));
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(out.size() + 1)),
                               stretch.begin(), stretch.end());
                }
                break;
            case 5: {
                const Bytes& other = seeds[pick(seeds.size())];
                if (other.empty()) break;
                const std::size_t at = pick(other.size());
                const std::size_t n = std::min(other.size() - at, 1 + pick(256));
                const std::size_t to = pick(out.size() + 1);
                out.resize(std::max(out.size(), to + n));
                std::copy_n(other.begin() + static_cast<std::ptrdiff_t>(at), n,
                            out.begin() + static_cast<std::ptrdiff_t>(to));
                break;
            }
            case 6:
                // A 16- or 32-bit field set to a large or negative number.
                if (out.size() >= 4) {
                    const std::size_t at = pick(out.size() - 3);
                    const std::uint32_t value = random() % 2 ? 0xFFFFFFFFu >> (random() % 32)
                                                             : 0x80000000u >> (random() % 32);
                    for (int i = 0; i < (random() % 2 ? 2 : 4); ++i)
                        out[at + static_cast<std::size_t>(i)] =
                            static_cast<std::uint8_t>(value >> (8 * i));
                }
                break;
        }
    }
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // The seeds named, before a target's set-up may change the current folder.
    std::vector<std::filesystem::path> named;
    for (int i = 1; i < argc; ++i)
        named.push_back(std::filesystem::absolute(argv[i]));
    const std::string target = std::filesystem::path(argv[0]).filename().string();
    std::snprintf(findingName, sizeof findingName, "%s",
                  (std::filesystem::current_path() / ("fuzz-finding-" + target)).c_str());
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&writeFinding);
#endif
    inputSeconds = static_cast<unsigned>(fromEnvironment("TOVIK_FUZZ_TIMEOUT", 10));
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM})
        std::signal(signal, &onFatalSignal);

    std::vector<Bytes> seeds;
    for (const std::filesystem::path& path : named) {
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                seeds.push_back(readFile(file));
        } else if (std::filesystem::is_regular_file(path)) {
            seeds.push_back(readFile(path));
        } else {
            std::fprintf(stderr, "%s: no seeds at %s\n", argv[0], path.c_str());
            return 2;
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    for (const Bytes& seed : seeds)
        run(seed);

    const long runs = fromEnvironment("TOVIK_FUZZ_RUNS", 2000);
    const auto seconds = std::chrono::seconds(fromEnvironment("TOVIK_FUZZ_SECONDS", 5));
    const auto seed = static_cast<std::uint64_t>(fromEnvironment("TOVIK_FUZZ_SEED", 1));
    const auto maxLength = static_cast<std::size_t>(fromEnvironment("TOVIK_FUZZ_MAX_LEN", 65536));
    std::mt19937_64 random(seed);
    // Inputs that ran without a finding join the pool mutated from, as a small corpus.
    std::vector<Bytes> pool = seeds;
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs && std::chrono::steady_clock::now() - start < seconds; ++done) {
        Bytes input = mutate(pool[random() % pool.size()], seeds, random, maxLength);
        run(input);
        if (random() % 8 == 0) {
            if (pool.size() < seeds.size() + 256)
                pool.push_back(std::move(input));
            else
                pool[seeds.size() + random() % 256] = std::move(input);
        }
    }
    std::printf("%s: %zu seeds and %ld mutations (random seed %llu) without a finding\n",
                target.c_str(), seeds.size(), done, static_cast<unsigned long long>(seed));
    return 0;
}
