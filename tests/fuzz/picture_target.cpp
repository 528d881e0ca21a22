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

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in KB; -1 when it cannot be read.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// Sets the process's peak resident size back to its present size; false when it cannot.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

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
    const long before = statusKb("VmRSS");
    const bool measured = before >= 0 && resetPeak();
    const rt::PictureResult result = rt::decodePicture(bytes);
    if (measured) {
        const double claimedKb = std::min(static_cast<double>(claimed.width) * claimed.height,
                                          static_cast<double>(rt::kMaxPicturePixels)) *
                                 4 / 1024;
        if (static_cast<double>(statusKb("VmHWM") - before) > claimedKb * 1.5 + 16 * 1024)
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
