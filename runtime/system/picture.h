#pragma once
// Decoded pictures (JPEG, GIF, BMP, PCX) for image controls and printed pages.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rt {

// A decoded picture: pixels row by row from the top left, each 0xAARRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // 1, or 2, 4 or 8 for a JPEG too large to decode whole, decoded at that fraction of its
    // size: shown at its own size, the picture is width x height times it.
    int reduction = 1;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

enum class PictureFormat { Unknown, Jpeg, Gif, Bmp, Pcx };

// Either a picture or the reason it could not be read (error is empty on success).
struct PictureResult {
    Picture picture;
    std::string error;

    bool ok() const { return error.empty(); }
};

// The largest picture accepted, in pixels. A larger one, or one whose header claims more
// (pixels, planes, lines) than its data can fill, is refused before any allocation for it; a
// picture is taken only when its whole file decodes without damage. A JPEG too large to
// decode whole within what a picture may use is decoded scaled down (Picture::reduction).
inline constexpr std::int64_t kMaxPicturePixels = 64LL * 1024 * 1024;

// The format told by the first bytes; the file name plays no part.
PictureFormat detectPictureFormat(std::span<const std::uint8_t> bytes);

// Decodes a picture held in memory (a file's bytes or a BLOB).
PictureResult decodePicture(std::span<const std::uint8_t> bytes);

// Reads and decodes a picture file.
PictureResult loadPictureFile(const std::filesystem::path& path);

// Reads a picture file a user named, whole, through the door for such files: only a regular
// file, never waiting on a pipe or a device, and never more bytes than a picture of the size
// its head claims can hold (a file that is no picture is not read past its head). False with
// `error` saying why ("it is a named pipe, not a file", ...), `out` then empty.
bool readPictureFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                     std::string& error);

}  // namespace rt
