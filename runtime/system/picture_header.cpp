#include "runtime/system/picture_header.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace rt::detail {
namespace {

// Headers, colour tables and notes (comments, colour profiles, thumbnails) beside the pixels,
// and the later frames of a small animated GIF.
constexpr std::int64_t kBesidePixels = 16 << 20;
// Pixels stored worse than raw: 24-bit PCX runs take 6 bytes a pixel, a GIF holds frames of its
// own after the first.
constexpr std::int64_t kBytesPerPixel = 16;

std::int64_t little16(const std::uint8_t* b) {
    return b[0] | (b[1] << 8);
}
std::int64_t little32(const std::uint8_t* b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (b[1] << 8) | (b[2] << 16) |
                                     (static_cast<std::uint32_t>(b[3]) << 24));
}
std::int64_t big16(const std::uint8_t* b) {
    return (b[0] << 8) | b[1];
}

// A start-of-frame marker: C0 to CF but for the Huffman (C4), arithmetic (CC) tables and the
// reserved C8.
bool startsFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void jpegSize(const ReadAt& read, std::int64_t fileSize, ClaimedPicture& claimed) {
    std::int64_t at = 2;
    for (int segments = 0; segments < 4096 && at + 4 <= fileSize; ++segments) {
        std::array<std::uint8_t, 9> head{};
        if (read(at, head) < 4 || head[0] != 0xFF) return;
        const std::uint8_t marker = head[1];
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return;  // the data starts before any frame
        if (startsFrame(marker)) {
            if (read(at, head) < head.size()) return;
            claimed.height = big16(&head[5]);
            claimed.width = big16(&head[7]);
            return;
        }
        at += 2 + big16(&head[2]);
    }
}

}  // namespace

ClaimedPicture claimedPicture(const ReadAt& read, std::int64_t fileSize) {
    ClaimedPicture claimed;
    std::array<std::uint8_t, 128> head{};
    const std::size_t got = read(0, head);
    const std::span<const std::uint8_t> bytes(head.data(), got);
    claimed.format = detectPictureFormat(bytes);
    switch (claimed.format) {
        case PictureFormat::Jpeg:
            jpegSize(read, fileSize, claimed);
            break;
        case PictureFormat::Gif:
            if (got >= 10) claimed.width = little16(&head[6]), claimed.height = little16(&head[8]);
            break;
        case PictureFormat::Bmp:
            if (got >= 26 && little32(&head[14]) == 12) {
                claimed.width = little16(&head[18]), claimed.height = little16(&head[20]);
            } else if (got >= 26) {
                claimed.width = std::abs(little32(&head[18]));
                claimed.height = std::abs(little32(&head[22]));
            }
            break;
        case PictureFormat::Pcx:
            claimed.width = std::max<std::int64_t>(0, little16(&head[8]) - little16(&head[4]) + 1);
            claimed.height =
                std::max<std::int64_t>(0, little16(&head[10]) - little16(&head[6]) + 1);
            break;
        case PictureFormat::Unknown:
            break;
    }
    return claimed;
}

std::int64_t largestPictureFile(const ClaimedPicture& claimed) {
    const std::int64_t width = std::min(claimed.width, kMaxPicturePixels);
    const std::int64_t height = std::min(claimed.height, kMaxPicturePixels);
    const std::int64_t pixels = std::min(width * height, kMaxPicturePixels);
    return kBesidePixels + kBytesPerPixel * pixels;
}

}  // namespace rt::detail
