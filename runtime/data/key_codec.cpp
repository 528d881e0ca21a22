#include "runtime/data/key_codec.h"

#include <bit>
#include <cstring>

#include "runtime/text/fixed_text.h"

namespace rt::keycodec {
namespace {

// The low `bytes` (1 to 8) bytes of the value, most significant first: one swap of the
// whole word, not a byte at a time (every key of a walk is built here).
void appendBigEndian(std::string& out, std::uint64_t value, int bytes) {
    std::uint64_t word = value << (8 * (8 - bytes));
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    char be[8];
    std::memcpy(be, &word, 8);
    out.append(be, static_cast<std::size_t>(bytes));
}

void appendBigEndian128(std::string& out, unsigned __int128 value) {
    appendBigEndian(out, static_cast<std::uint64_t>(value >> 64), 8);
    appendBigEndian(out, static_cast<std::uint64_t>(value), 8);
}

// A decimal as an integer scaled to the field's places (-12.5 at 2 places is -1250).
__int128 scaledDecimal(const Decimal& number, int places) {
    Decimal rounded = number.rounded(places);
    __int128 mantissa = rounded.mantissa();
    for (int p = rounded.places(); p < places; ++p)
        mantissa *= 10;
    return mantissa;
}

void appendComponent(std::string& out, const FieldDecl& field, const RecordBuffer& buffer,
                     int index, bool noCase) {
    switch (field.type) {
        case FieldType::String: {
            const std::string_view raw = buffer.raw(index);
            if (!noCase) {
                out += raw;
                return;
            }
            const std::size_t start = out.size();
            out.resize(start + raw.size());
            char* to = out.data() + start;
            for (char c : raw)
                *to++ = upperChar(c);
            return;
        }
        case FieldType::Byte:
        case FieldType::UShort:
        case FieldType::ULong:
            appendBigEndian(out, static_cast<std::uint64_t>(buffer.integer(index)), field.size);
            return;
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time: {
            const long long v = buffer.integer(index);
            std::uint64_t bits = static_cast<std::uint64_t>(v);
            bits ^= 1ULL << (8 * field.size - 1);
            appendBigEndian(out, bits, field.size);
            return;
        }
        case FieldType::Real: {
            double v = buffer.real(index);
            if (v == 0) v = 0;  // -0 and +0 are equal
            std::uint64_t bits;
            std::memcpy(&bits, &v, 8);
            bits = (bits >> 63) ? ~bits : bits | (1ULL << 63);
            appendBigEndian(out, bits, 8);
            return;
        }
        case FieldType::Decimal:
        case FieldType::PDecimal: {
            __int128 v = scaledDecimal(buffer.number(index), field.places);
            unsigned __int128 bits = static_cast<unsigned __int128>(v);
            bits ^= static_cast<unsigned __int128>(1) << 127;
            appendBigEndian128(out, bits);
            return;
        }
    }
}

void appendComponents(std::string& out, const KeyDecl& key, const RecordBuffer& buffer) {
    const auto& fields = buffer.decl().fields();
    for (const KeyComponent& c : key.components) {
        const std::size_t start = out.size();
        appendComponent(out, fields[c.field], buffer, c.field, key.noCase());
        if (c.descending) {
            for (std::size_t i = start; i < out.size(); ++i)
                out[i] = static_cast<char>(~out[i]);
        }
    }
}

}  // namespace

std::string encodeComponents(const KeyDecl& key, const RecordBuffer& buffer) {
    std::string out;
    out.reserve(static_cast<std::size_t>(key.width) + 8);
    appendComponents(out, key, buffer);
    return out;
}

void appendId(std::string& out, std::int64_t id) {
    appendBigEndian(out, static_cast<std::uint64_t>(id), 8);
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
    if (key.unique()) return components;
    return components + std::string(8, '\xFF');
}

}  // namespace rt::keycodec
