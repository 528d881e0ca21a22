#pragma once
// A write noted with its record (RecordFile::putNoted).

#include <cstdint>
#include <string>

namespace rt {

// A noted write (putNoted): the record, the version that write gave it, the caller's text.
struct WriteNote {
    std::string tag;
    std::int64_t pointer = 0;
    std::int64_t version = 0;
    std::string text;
};

}  // namespace rt
