// Any bytes as a picture file: decoded or refused, never more pixels than the program's limit,
// and a picture taken only from a file no larger than its head says such a picture can be (the
// bound the program reads picture files within). Reading costs little more than the picture
// its head claims: at most half as much again beside it, and 16 MB (a small file of a large
// picture must not cost two pictures).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <string>

#include "runtime/system/picture.h"
#include "runtime/system/picture_header.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIK_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TOVIK_ADDRESS_SANITIZER 1
#endif

#if defined(TOVIK_ADDRESS_SANITIZER)
#include <atomic>

// The sanitizer's allocator interface (not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
#endif

namespace {

#if defined(TOVIK_ADDRESS_SANITIZER)
// Under the address sanitizer freed memory stays resident a while (its quarantine): the bytes
// allocated and not yet freed are counted instead, with their peak.
std::atomic<long long> liveBytes = 0;
std::atomic<long long> peakBytes = 0;

void onMalloc(const volatile void*, std::size_t size) {
    const long long now = liveBytes += static_cast<long long>(size);
    long long peak = peakBytes;
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void onFree(const volatile void* pointer) {
    liveBytes -= static_cast<long long>(__sanitizer_get_allocated_size(pointer));
}

// The peak of what the process holds counts from now; false when it cannot be measured.
bool startMeasuring(long long& start) {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    start = liveBytes;
    peakBytes = start;
    return hooked;
}

long long peakSince(long long start) {
    return peakBytes - start;
}
#else
// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; -1 when it cannot be read.
long long statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::strtoll(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
    return -1;
}

// The peak of the process's resident size counts from now (it is set back to the present
// size); false when it cannot be measured.
bool startMeasuring(long long& start) {
    start = statusBytes("VmRSS");
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return start >= 0 && static_cast<bool>(clear);
}

long long peakSince(long long start) {
    return statusBytes("VmHWM") - start;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto readAt = [bytes](std::int64_t offset, std::span<std::uint8_t> into) {
        if (offset < 0 || static_cast<std::size_t>(offset) >= bytes.size()) return std::size_t{0};
        const std::size_t n =
            std::min(into.size(), bytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(into.data(), bytes.data() + offset, n);
        return n;
    };
    const rt::detail::ClaimedPicture claimed =
        rt::detail::claimedPicture(readAt, static_cast<std::int64_t>(size));
    long long start = 0;
    const bool measured = startMeasuring(start);
    const rt::PictureResult result = rt::decodePicture(bytes);
    if (measured) {
        const double claimedBytes = std::min(static_cast<double>(claimed.width) * claimed.height,
                                             static_cast<double>(rt::kMaxPicturePixels)) *
                                    4;
        if (static_cast<double>(peakSince(start)) > claimedBytes * 1.5 + 16 * 1024 * 1024)
            __builtin_trap();
    }
    if (!result.ok()) {
        if (!result.picture.pixels.empty()) __builtin_trap();  // a refusal keeps no pixels
        return 0;
    }
    const rt::Picture& picture = result.picture;
    // A taken picture holds every pixel it claims, within the limit.
    if (picture.empty() ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height ||
        static_cast<std::int64_t>(picture.pixels.size()) > rt::kMaxPicturePixels)
        __builtin_trap();
    // Its head tells what it is, and a file of it is never larger than the head says: the
    // program reads no further when it loads the file.
    if (claimed.format != rt::detectPictureFormat(bytes)) __builtin_trap();
    if (static_cast<std::int64_t>(size) > rt::detail::largestPictureFile(claimed)) __builtin_trap();
    return 0;
}
