#pragma once
// What the head of a picture file claims, read without reading the rest: its format and its
// size in pixels, and from that the most bytes a file of such a picture can hold.

#include <cstdint>
#include <functional>
#include <span>

#include "runtime/system/picture.h"

namespace rt::detail {

struct ClaimedPicture {
    PictureFormat format = PictureFormat::Unknown;
    std::int64_t width = 0;  // 0 when the head does not tell
    std::int64_t height = 0;
};

// Reads up to `count` bytes at `offset` into `into`; answers how many it read.
using ReadAt = std::function<std::size_t(std::int64_t offset, std::span<std::uint8_t> into)>;

// The format and the size the head claims (JPEG: its first frame's size, found by walking its
// segments; GIF: its logical screen; BMP and PCX: their headers).
ClaimedPicture claimedPicture(const ReadAt& read, std::int64_t fileSize);

// The most bytes a file of the claimed picture holds: its headers, tables and notes, and its
// pixels however badly compressed (a GIF's later frames included).
std::int64_t largestPictureFile(const ClaimedPicture& claimed);

}  // namespace rt::detail
