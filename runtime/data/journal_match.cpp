#include "runtime/data/journal_match.h"

#include <optional>

namespace rt::detail {
namespace {

// The journal's first eight bytes, as SQLite writes them once the journal is synced.
constexpr std::string_view kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
// A segment's page count that means "the rest of the journal".
constexpr std::uint32_t kRestOfJournal = 0xFFFFFFFF;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool powerOfTwoWithin(std::uint32_t value, std::uint32_t least, std::uint32_t most) {
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

bool sameBytes(std::string_view a, std::string_view b, std::size_t from, std::size_t to) {
    return a.substr(from, to - from) == b.substr(from, to - from);
}

// The first page as the journal saved it, found as SQLite's playback walks the journal:
// segment by segment, each behind a header at a multiple of the sector size, each page's
// checksum taken with its segment's nonce; the walk ends at the first page or header that
// does not hold. Nothing when the first page is not among the pages played back.
std::optional<std::string> savedFirstPage(const JournalReader& read, std::uint64_t journalSize,
                                          std::string header, std::uint32_t pageSize,
                                          std::uint32_t sectorSize) {
    const std::uint64_t recordSize = pageSize + 8;
    std::uint64_t headerAt = 0;
    std::string record;
    for (;;) {
        std::uint64_t at = headerAt + sectorSize;
        std::uint64_t count = bigEndian32(header, 8);
        const std::uint32_t nonce = bigEndian32(header, 12);
        const bool rest = count == kRestOfJournal;
        if (rest) count = journalSize > at ? (journalSize - at) / recordSize : 0;
        for (std::uint64_t i = 0; i < count; ++i, at += recordSize) {
            if (!read(at, static_cast<std::size_t>(recordSize), record)) return std::nullopt;
            const std::uint32_t page = bigEndian32(record, 0);
            if (page == 0) return std::nullopt;
            std::uint32_t sum = nonce;
            for (std::uint32_t byte = pageSize - 200; byte > 0 && byte < pageSize; byte -= 200)
                sum += static_cast<unsigned char>(record[4 + byte]);
            if (sum != bigEndian32(record, 4 + pageSize)) return std::nullopt;
            if (page == 1) return record.substr(4, pageSize);
        }
        if (rest) return std::nullopt;
        headerAt = (at + sectorSize - 1) / sectorSize * sectorSize;
        if (headerAt + sectorSize > journalSize || !read(headerAt, 16, header) ||
            !header.starts_with(kMagic))
            return std::nullopt;
    }
}

// The file's first page is the saved one as its writer moved it on before it died: the change
// counter one past the saved one (and the size it keeps valid by it), and nothing changed
// that a transaction changes only with the schema or by hand.
bool movedOnByWriter(std::string_view saved, std::string_view now) {
    const std::uint32_t counter = bigEndian32(now, 24);
    if (counter != bigEndian32(saved, 24) + 1 || bigEndian32(now, 92) != counter) return false;
    // Page size, versions, reserved bytes, payload fractions; schema format, cache size,
    // root page, encoding, user version, vacuum, application id and the reserved zeros.
    if (!sameBytes(saved, now, 16, 24) || !sameBytes(saved, now, 44, 92)) return false;
    // The schema's table starts on the first page: it changes with the schema cookie only.
    return bigEndian32(now, 40) != bigEndian32(saved, 40) ||
           sameBytes(saved, now, 100, saved.size());
}

}  // namespace

std::uint32_t pageSizeOf(std::string_view header) {
    if (header.size() < 100 || !header.starts_with(std::string_view("SQLite format 3\0", 16)))
        return 0;
    const std::uint32_t size =
        static_cast<unsigned char>(header[16]) << 8 | static_cast<unsigned char>(header[17]);
    return size == 1 ? 65536 : size;
}

bool journalFitsFile(const JournalReader& read, std::uint64_t journalSize,
                     std::string_view firstPage) {
    std::string header;
    if (!read(0, 28, header) || !header.starts_with(kMagic)) return false;
    const std::uint32_t sectorSize = bigEndian32(header, 20), pageSize = bigEndian32(header, 24);
    if (!powerOfTwoWithin(pageSize, 512, 65536) || !powerOfTwoWithin(sectorSize, 32, 65536))
        return false;
    if (pageSizeOf(firstPage) != pageSize) return false;
    const std::optional<std::string> saved =
        savedFirstPage(read, journalSize, header, pageSize, sectorSize);
    if (!saved || firstPage.size() < pageSize) return false;
    const std::string_view now = firstPage.substr(0, pageSize);
    return now == *saved || movedOnByWriter(*saved, now);
}

}  // namespace rt::detail
