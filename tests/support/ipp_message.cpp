/*
 * Parses IPP messages into a flat list of entries and writes them back byte for byte. Entries are
 * group delimiters or values. A named entry starts an attribute, and the nameless entries after it
 * are its extra values. find locates an attribute as a range of entries, and every reader and
 * editor works on that range. Untouched entries keep their original bytes, so parse then bytes
 * reproduces the input.
 */
#include "tests/support/ipp_message.h"

namespace testsupport {

namespace {

constexpr int kEndOfAttributes = 0x03;
// Tags below this are group delimiters, a single byte with no name or value.
constexpr int kFirstValueTag = 0x10;
constexpr int kExtensionTag = 0x7f;  // followed by a four-byte tag

// Big-endian; the caller must ensure both bytes lie within `b`.
int twoBytes(std::string_view b, std::size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

void putTwo(std::string& out, std::size_t value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// Big-endian through unsigned, so -1 becomes four 0xff bytes.
std::string fourBytes(int value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((static_cast<unsigned>(value) >> shift) & 0xff);
    return out;
}

bool isInteger(int tag) {
    return tag == kIppInteger || tag == kIppEnum;
}

}  // namespace

std::optional<IppMessage> IppMessage::parse(std::string_view bytes) {
    // Needs the 8-byte header plus at least one tag byte.
    if (bytes.size() < 9) return std::nullopt;
    IppMessage m;
    // Bytes 0-1 are the version and 4-7 the request id; 2-3, the operation or status, go to code_.
    m.head_ = std::string(bytes.substr(0, 2)) + std::string(bytes.substr(4, 4));
    m.code_ = twoBytes(bytes, 2);
    std::size_t at = 8;
    for (;;) {
        // Running out before the end-of-attributes tag rejects the whole message.
        if (at >= bytes.size()) return std::nullopt;
        const int tag = static_cast<unsigned char>(bytes[at++]);
        if (tag < kFirstValueTag) {
            m.entries_.push_back({tag, {}, {}});
            if (tag == kEndOfAttributes) break;
            continue;
        }
        if (tag == kExtensionTag || at + 2 > bytes.size()) return std::nullopt;
        const std::size_t nameLength = static_cast<std::size_t>(twoBytes(bytes, at));
        at += 2;
        // Checks the name together with the two bytes of value length that follow it.
        if (at + nameLength + 2 > bytes.size()) return std::nullopt;
        Entry e{tag, std::string(bytes.substr(at, nameLength)), {}};
        at += nameLength;
        const std::size_t valueLength = static_cast<std::size_t>(twoBytes(bytes, at));
        at += 2;
        if (at + valueLength > bytes.size()) return std::nullopt;
        e.value = std::string(bytes.substr(at, valueLength));
        at += valueLength;
        m.entries_.push_back(std::move(e));
    }
    // Whatever follows the end tag is the document data, kept untouched.
    m.data_ = std::string(bytes.substr(at));
    return m;
}

std::string IppMessage::bytes() const {
    std::string out = head_.substr(0, 2);
    putTwo(out, static_cast<std::size_t>(code_));
    out += head_.substr(2);
    for (const Entry& e : entries_) {
        out += static_cast<char>(e.tag);
        if (e.tag < kFirstValueTag) continue;
        putTwo(out, e.name.size());
        out += e.name;
        putTwo(out, e.value.size());
        out += e.value;
    }
    return out + data_;
}

std::optional<std::pair<std::size_t, std::size_t>> IppMessage::find(std::string_view name,
                                                                    int index) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // `index` is decremented only for matching attributes, because the checks before it
        // short-circuit.
        if (entries_[i].tag < kFirstValueTag || entries_[i].name != name || index-- > 0) continue;
        // Nameless value entries after the match are its extra values: for "a"(x), ""(y), "b",
        // find("a", 0) gives (0, 2).
        std::size_t end = i + 1;
        while (end < entries_.size() && entries_[end].tag >= kFirstValueTag &&
               entries_[end].name.empty())
            ++end;
        return std::make_pair(i, end);
    }
    return std::nullopt;
}

std::optional<int> IppMessage::integer(std::string_view name) const {
    const auto found = find(name, 0);
    // Only a 4-byte integer or enum value is read; other types give none rather than a misread
    // number.
    if (!found || !isInteger(entries_[found->first].tag) ||
        entries_[found->first].value.size() != 4)
        return std::nullopt;
    const std::string& v = entries_[found->first].value;
    // Reassembled big-endian and cast back to signed, so ff ff ff ff reads as -1.
    return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(v[0])) << 24) |
                            (static_cast<unsigned>(static_cast<unsigned char>(v[1])) << 16) |
                            (static_cast<unsigned>(static_cast<unsigned char>(v[2])) << 8) |
                            static_cast<unsigned>(static_cast<unsigned char>(v[3])));
}

std::vector<std::string> IppMessage::texts(std::string_view name) const {
    std::vector<std::string> out;
    // Walks each attribute of that name by index until find fails, skipping integer values.
    for (int index = 0;; ++index) {
        const auto found = find(name, index);
        if (!found) return out;
        for (std::size_t i = found->first; i < found->second; ++i)
            if (!isInteger(entries_[i].tag)) out.push_back(entries_[i].value);
    }
}

std::vector<std::string> IppMessage::names() const {
    std::vector<std::string> out;
    // Nameless entries are extra values, so each attribute is listed once.
    for (const Entry& e : entries_)
        if (e.tag >= kFirstValueTag && !e.name.empty()) out.push_back(e.name);
    return out;
}

std::size_t IppMessage::size() const {
    return names().size();
}

bool IppMessage::setInteger(std::string_view name, int value, int tag, int index) {
    const auto found = find(name, index);
    if (!found) return false;
    // Drops the extra values first; this lies after found->first, so that index stays valid for
    // the overwrite.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->first) + 1,
                   entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    entries_[found->first].tag = tag;
    entries_[found->first].value = fourBytes(value);
    return true;
}

bool IppMessage::setText(std::string_view name, std::string_view value, int tag, int index) {
    const auto found = find(name, index);
    if (!found) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->first) + 1,
                   entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    entries_[found->first].tag = tag;
    entries_[found->first].value = std::string(value);
    return true;
}

bool IppMessage::drop(std::string_view name, int index) {
    const auto found = find(name, index);
    if (!found) return false;
    // Erases the named entry together with its values.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->first),
                   entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    return true;
}

}  // namespace testsupport
