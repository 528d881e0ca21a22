#pragma once
// Whether a rollback journal left beside a record file was written against the file as it now
// stands. Played back, a journal puts the pages it saved back as they were when its
// transaction began: a copy of an older journal, or another file's, would undo what was
// saved since or mix two files.
//
// Every commit moves the change counter in the file's first page, and a writer that puts the
// first page into the file before it commits stamps it with the counter it started from plus
// one. So a journal that saved the first page is the file's own when the file's first page is
// that saved page still (the writer had not written it yet), or that page moved on by the
// writer alone: the counter one higher and everything a writer cannot change without changing
// the schema the same. A journal that did not save the first page tells nothing of the state
// it was written against (SQLite saves the first page when it first changes it, and may write
// other pages into the file before that): it is not taken. The program's own writes put the
// first page into their journal before any other.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt::detail {

// Reads `size` bytes of the journal at `offset` into `out`; false when fewer are there.
using JournalReader = std::function<bool(std::uint64_t offset, std::size_t size, std::string& out)>;

// Whether the journal (of `journalSize` bytes, read through `read`) was written against the
// file whose first page is `firstPage` (as long as the file's page size, or shorter when the
// file is).
bool journalFitsFile(const JournalReader& read, std::uint64_t journalSize,
                     std::string_view firstPage);

// The file's page size told by its header (`header` at least its first 100 bytes); 0 when
// the header is not SQLite's.
std::uint32_t pageSizeOf(std::string_view header);

}  // namespace rt::detail
