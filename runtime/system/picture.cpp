/*
 * Tells a picture's format from its first bytes and routes it to a decoder: JPEG and PCX have
 * their own, while GIF and BMP are first checked for damage and only then decoded through Qt.
 * `readPictureFile` opens a file through `openUserFile` and reads its head. It refuses the file
 * when the size the head claims is too large, or when the file is longer than such a picture can
 * be, and only then reads the whole file. `loadPictureFile` chains reading and decoding and
 * prefixes the path to read errors only.
 */
#include "runtime/system/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/system/picture_decoders.h"
#include "runtime/system/picture_header.h"
#include "runtime/text/user_files.h"

namespace rt {

PictureFormat detectPictureFormat(std::span<const std::uint8_t> b) {
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureFormat::Jpeg;
    // "GIF8" covers both the 87a and 89a signatures.
    if (b.size() >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8')
        return PictureFormat::Gif;
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return PictureFormat::Bmp;
    // PCX: manufacturer 10, a known version, run-length encoding 1.
    if (b.size() >= 128 && b[0] == 0x0A && b[1] <= 5 && b[2] == 1) return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

namespace {

// A picture is taken only when its file holds it whole.
PictureResult wholeThenQt(std::span<const std::uint8_t> bytes, const std::string& damage,
                          const char* format) {
    // Damaged bytes never reach Qt; the error carries the format name, e.g. "GIF: " followed by
    // the damage found.
    if (damage.empty()) return detail::decodeWithQt(bytes, format);
    PictureResult result;
    result.error = std::string(format) + ": " + damage;
    return result;
}

}  // namespace

PictureResult decodePicture(std::span<const std::uint8_t> bytes) {
    switch (detectPictureFormat(bytes)) {
        case PictureFormat::Jpeg:
            return detail::decodeJpeg(bytes);
        case PictureFormat::Gif:
            return wholeThenQt(bytes, detail::gifDamage(bytes), "GIF");
        case PictureFormat::Bmp:
            return wholeThenQt(bytes, detail::bmpDamage(bytes), "BMP");
        case PictureFormat::Pcx:
            return detail::decodePcx(bytes);
        case PictureFormat::Unknown:
            break;
    }
    PictureResult result;
    // Empty input gets its own message rather than the unknown-format one.
    result.error = bytes.empty() ? "empty picture" : "not a JPEG, GIF, BMP or PCX picture";
    return result;
}

bool readPictureFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                     std::string& error) {
    std::string kind;
    const int fd = openUserFile(path, O_RDONLY, &kind);
    if (fd < 0) {
        // `kind` is set when the path names something other than a regular file; otherwise errno
        // from the failed open decides, with a missing file worded plainly.
        error = !kind.empty()     ? "it is " + kind + ", not a file"
                : errno == ENOENT ? std::string("there is no such file")
                                  : std::string(std::strerror(errno));
        return false;
    }
    // Reads at absolute offsets without moving the file position. It retries when interrupted and
    // stops at end of file or error, returning the bytes read so a short read can be told apart.
    const auto read = [fd](std::int64_t offset, std::span<std::uint8_t> into) {
        std::size_t got = 0;
        while (got < into.size()) {
            const ssize_t n = ::pread(fd, into.data() + got, into.size() - got,
                                      static_cast<off_t>(offset) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    struct stat about {};
    // A failed fstat counts as size 0.
    const std::int64_t size = ::fstat(fd, &about) == 0 ? about.st_size : 0;
    // Only as much as a picture of the size its head claims can hold is ever read.
    const detail::ClaimedPicture claimed = detail::claimedPicture(read, size);
    const std::string claimedSize =
        std::to_string(claimed.width) + " x " + std::to_string(claimed.height) + " pixels";
    if (claimed.format == PictureFormat::Unknown) {
        error = size == 0 ? "empty picture" : "not a JPEG, GIF, BMP or PCX picture";
    } else if (claimed.width * claimed.height > kMaxPicturePixels) {
        error = "it claims " + claimedSize + ", more than the largest picture taken";
    } else if (size > detail::largestPictureFile(claimed)) {
        error = "it holds " + std::to_string(size) + " bytes, more than a picture of " +
                claimedSize + " can";
    } else {
        out.resize(static_cast<std::size_t>(size));
        // A file that shrank since fstat reads short and fails here.
        if (read(0, out) != out.size()) error = "reading the file failed";
    }
    ::close(fd);
    // `out` is cleared on any error, including after a partial read.
    if (!error.empty()) out.clear();
    return error.empty();
}

PictureResult loadPictureFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    PictureResult result;
    if (!readPictureFile(path, bytes, result.error)) {
        result.error = "cannot read picture file " + path.string() + ": " + result.error;
        return result;
    }
    return decodePicture(bytes);
}

}  // namespace rt
