#pragma once
// Fixed-length text: a STRING(n) always holds n Windows-1252 bytes, blank padded.
// Positions are 1-based, as in the procedures.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// Copies `value` into `field`, cutting it when too long and padding with blanks when short.
void assignFixed(std::span<char> field, std::string_view value);

// The text without its trailing blanks (CLIP).
std::string_view clip(std::string_view text);

// Upper and lower case of Windows-1252 letters, accented letters included (é <-> É,
// š <-> Š, ÿ <-> Ÿ). ß and µ have no single-byte capital and stay as they are.
std::string upper(std::string_view text);
std::string lower(std::string_view text);
namespace detail {
// Windows-1252 pairs: a-z/A-Z, the Latin-1 block (0xE0..0xFE less 0xF7 against 0xC0..0xDE
// less 0xD7), and the four pairs in 0x80..0x9F: š/Š, œ/Œ, ž/Ž, ÿ/Ÿ. Kept as tables, since
// keys and searches change the case of every byte they compare.
constexpr unsigned char upperByte(unsigned char b) {
    if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
    switch (b) {
        case 0x9A:
            return 0x8A;
        case 0x9C:
            return 0x8C;
        case 0x9E:
            return 0x8E;
        case 0xFF:
            return 0x9F;
        default:
            return b;
    }
}
constexpr unsigned char lowerByte(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
    switch (b) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return b;
    }
}
template <unsigned char (*Map)(unsigned char)>
constexpr std::array<char, 256> caseTable() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<char>(Map(static_cast<unsigned char>(b)));
    return table;
}
inline constexpr std::array<char, 256> kUpper = caseTable<upperByte>();
inline constexpr std::array<char, 256> kLower = caseTable<lowerByte>();
}  // namespace detail

inline char upperChar(char c) {
    return detail::kUpper[static_cast<unsigned char>(c)];
}
inline char lowerChar(char c) {
    return detail::kLower[static_cast<unsigned char>(c)];
}

// `length` characters from 1-based position `start` (SUB). The part outside the text is
// left out: a start before 1 or past the end and a negative length give less or nothing.
std::string sub(std::string_view text, int start, int length);

// Leading blanks moved to the end; the length stays the same (LEFT).
std::string left(std::string_view text);

// The 1-based position of `needle` in `haystack`, trying positions start, start+step, ...
// (INSTRING); 0 when not found, for an empty needle and for a step below 1.
int instring(std::string_view needle, std::string_view haystack, int step = 1, int start = 1);

// Compares as if the shorter text were blank padded to the longer one, byte by byte
// unsigned: <0, 0 or >0.
int compareText(std::string_view a, std::string_view b);

// A STRING(N) value: always N bytes, assignment cuts or pads.
template <std::size_t N>
class FixedString {
  public:
    FixedString() { bytes_.fill(' '); }
    FixedString(std::string_view value) { assign(value); }    // NOLINT: converts like STRING
    FixedString(const char* value) { assign(value); }         // NOLINT
    FixedString(const std::string& value) { assign(value); }  // NOLINT
    void assign(std::string_view value) { assignFixed(std::span<char>(bytes_), value); }

    std::string_view view() const { return std::string_view(bytes_.data(), N); }
    std::string_view clipped() const { return clip(view()); }
    std::string str() const { return std::string(view()); }
    static constexpr std::size_t size() { return N; }
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }

    friend bool operator==(const FixedString& a, std::string_view b) {
        return compareText(a.view(), b) == 0;
    }
    friend int compare(const FixedString& a, std::string_view b) {
        return compareText(a.view(), b);
    }

  private:
    std::array<char, N> bytes_{};
};

template <std::size_t N, std::size_t M>
bool operator==(const FixedString<N>& a, const FixedString<M>& b) {
    return compareText(a.view(), b.view()) == 0;
}

}  // namespace rt
