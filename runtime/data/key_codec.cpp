#include "runtime/data/key_codec.h"

#include <bit>
#include <cstring>

#include "runtime/text/fixed_text.h"

namespace rt::keycodec {
namespace {

// The low `bytes` (1 to 8) bytes of the value, most significant first: one swap of the
// whole word, not a byte at a time (every key of a walk is built here). All 8 bytes are
// stored, in one move: `to` has room for them, and the next component overwrites the rest.
char* putBigEndian(char* to, std::uint64_t value, int bytes) {
    std::uint64_t word = value << (8 * (8 - bytes));
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    std::memcpy(to, &word, 8);
    return to + bytes;
}

// A decimal as an integer scaled to the field's places (-12.5 at 2 places is -1250).
__int128 scaledDecimal(const Decimal& number, int places) {
    Decimal rounded = number.rounded(places);
    __int128 mantissa = rounded.mantissa();
    for (int p = rounded.places(); p < places; ++p)
        mantissa *= 10;
    return mantissa;
}

// An integer field's stored bytes (the buffer keeps them in the machine's order), as the
// unsigned word of the field's width.
std::uint64_t storedBits(const char* at, int size) {
    switch (size) {
        case 1:
            return static_cast<unsigned char>(*at);
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, at, 2);
            return v;
        }
        default: {
            std::uint32_t v;
            std::memcpy(&v, at, 4);
            return v;
        }
    }
}

// Writes the field's encoding (encodedWidth bytes) at `to`; the end of it.
// Integers are taken from the image's bytes: the low bytes of a signed value are its stored
// bytes, so no widening is needed before the sign bit is flipped.
char* putComponent(char* to, const FieldDecl& field, const RecordBuffer& buffer, int index,
                   bool noCase) {
    const char* at = buffer.image().data() + field.offset;
    switch (field.type) {
        case FieldType::String:
            if (!noCase) {
                std::memcpy(to, at, static_cast<std::size_t>(field.size));
                return to + field.size;
            }
            for (int i = 0; i < field.size; ++i)
                *to++ = upperChar(at[i]);
            return to;
        case FieldType::Byte:
        case FieldType::UShort:
        case FieldType::ULong:
            return putBigEndian(to, storedBits(at, field.size), field.size);
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time:
            return putBigEndian(to, storedBits(at, field.size) ^ (1ULL << (8 * field.size - 1)),
                                field.size);
        case FieldType::Real: {
            double v = buffer.real(index);
            if (v == 0) v = 0;  // -0 and +0 are equal
            std::uint64_t bits;
            std::memcpy(&bits, &v, 8);
            bits = (bits >> 63) ? ~bits : bits | (1ULL << 63);
            return putBigEndian(to, bits, 8);
        }
        case FieldType::Decimal:
        case FieldType::PDecimal: {
            __int128 v = scaledDecimal(buffer.number(index), field.places);
            unsigned __int128 bits = static_cast<unsigned __int128>(v);
            bits ^= static_cast<unsigned __int128>(1) << 127;
            to = putBigEndian(to, static_cast<std::uint64_t>(bits >> 64), 8);
            return putBigEndian(to, static_cast<std::uint64_t>(bits), 8);
        }
    }
    return to;
}

// Bytes of the field's encoding: as the declaration counts a key's width.
std::size_t encodedWidth(const FieldDecl& field) {
    const bool decimal = field.type == FieldType::Decimal || field.type == FieldType::PDecimal;
    return decimal ? 16 : static_cast<std::size_t>(field.size);
}

// The components are built in one piece, on the stack unless the key is unusually wide (a
// queue sorted by long texts), and appended in one move.
void appendComponents(std::string& out, const KeyDecl& key, const RecordBuffer& buffer) {
    const auto& fields = buffer.decl().fields();
    std::size_t width = 8;  // putBigEndian's room past the last component
    for (const KeyComponent& c : key.components)
        width += encodedWidth(fields[c.field]);
    char onStack[256];
    std::string wide;
    if (width > sizeof onStack) wide.resize(width);
    char* const bytes = width > sizeof onStack ? wide.data() : onStack;
    char* to = bytes;
    for (const KeyComponent& c : key.components) {
        char* const from = to;
        to = putComponent(to, fields[c.field], buffer, c.field, key.noCase());
        if (c.descending) {
            for (char* p = from; p < to; ++p)
                *p = static_cast<char>(~*p);
        }
    }
    out.append(bytes, static_cast<std::size_t>(to - bytes));
}

}  // namespace

std::string encodeComponents(const KeyDecl& key, const RecordBuffer& buffer) {
    std::string out;
    out.reserve(static_cast<std::size_t>(key.width) + 8);
    appendComponents(out, key, buffer);
    return out;
}

void encodeComponentsInto(std::string& out, const KeyDecl& key, const RecordBuffer& buffer) {
    out.clear();
    appendComponents(out, key, buffer);
}

void appendId(std::string& out, std::int64_t id) {
    char bytes[8];
    putBigEndian(bytes, static_cast<std::uint64_t>(id), 8);
    out.append(bytes, 8);
}

std::string encodeId(std::int64_t id) {
    std::string out;
    appendId(out, id);
    return out;
}

void encodeKeyInto(std::string& out, const KeyDecl& key, const RecordBuffer& buffer,
                   std::int64_t id) {
    out.clear();
    appendComponents(out, key, buffer);
    if (!key.unique()) appendId(out, id);
}

std::string encodeKey(const KeyDecl& key, const RecordBuffer& buffer, std::int64_t id) {
    std::string out;
    out.reserve(static_cast<std::size_t>(key.width) + 8);
    encodeKeyInto(out, key, buffer, id);
    return out;
}

std::string upperBound(const KeyDecl& key, const std::string& components) {
    std::string out;
    upperBoundInto(out, key, components);
    return out;
}

void upperBoundInto(std::string& out, const KeyDecl& key, const std::string& components) {
    out.assign(components);
    if (!key.unique()) out.append(8, '\xFF');
}

}  // namespace rt::keycodec
