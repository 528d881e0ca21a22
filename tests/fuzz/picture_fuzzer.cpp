// Any bytes through decodePicture: each input is taken as a picture or refused, within the
// time and memory limits the fuzzer is run with.

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/system/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rt::PictureResult result = rt::decodePicture(std::span<const std::uint8_t>(data, size));
    // A taken picture holds every pixel it claims.
    if (result.ok() && result.picture.pixels.size() !=
                           static_cast<std::size_t>(result.picture.width) * result.picture.height)
        __builtin_trap();
    return 0;
}
