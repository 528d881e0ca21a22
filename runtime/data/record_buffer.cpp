/*
 * Holds one record as a fixed-size byte image laid out by a FileDecl, together with its memo and
 * BLOB texts, and converts each field between its stored form and text, Decimal, integer, double
 * or Value. Reads meet in number(): text() of a non-string field goes through it, and so do
 * integer() of a packed or string field and real() of a packed or string field. Setters go the
 * other way: setText parses to Decimal, and setNumber fits the value to the field's digits and
 * places or rounds it to an integer for setInteger's range check. A setter that answers false has
 * not written the field.
 */
#include "runtime/data/record_buffer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"
#include "runtime/text/real_text.h"

namespace rt {
namespace {

// Date and Time count as integers here: they are stored and read as 4-byte signed values, like
// Long.
bool isInteger(FieldType type) {
    switch (type) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::UShort:
        case FieldType::Long:
        case FieldType::ULong:
        case FieldType::Date:
        case FieldType::Time:
            return true;
        default:
            return false;
    }
}

bool isPacked(FieldType type) {
    return type == FieldType::Decimal || type == FieldType::PDecimal;
}

// The default case covers Long, Date and Time. For example, Short takes -32768 to 32767, so 40000
// is refused.
void integerRange(FieldType type, long long& low, long long& high) {
    switch (type) {
        case FieldType::Byte:
            low = 0, high = 255;
            break;
        case FieldType::Short:
            low = -32768, high = 32767;
            break;
        case FieldType::UShort:
            low = 0, high = 65535;
            break;
        case FieldType::ULong:
            low = 0, high = 4294967295LL;
            break;
        default:
            low = std::numeric_limits<std::int32_t>::min(),
            high = std::numeric_limits<std::int32_t>::max();
    }
}

// setInteger() on a REAL or decimal field. Kept out of line: its Decimal would make every
// setInteger() pay for a larger frame, and keys and tags set integer fields per record.
[[gnu::noinline]] bool setIntegerAsNumber(RecordBuffer& buffer, int field, long long number) {
    // Any other non-integer type goes through setNumber: a decimal field is fitted, and a string
    // field receives the number's text.
    if (buffer.decl().fields().at(static_cast<std::size_t>(field)).type == FieldType::Real)
        return buffer.setReal(field, static_cast<double>(number));
    return buffer.setNumber(field, Decimal(number));
}

// Whole part of a decimal text ("-12.5" -> -12), rounding half away from zero first.
long long roundToInteger(const Decimal& number, bool& ok) {
    // Fitting to 18 digits and no places keeps the whole part within long long; a larger value
    // gives no result and ok is false.
    std::optional<Decimal> whole = number.fitTo(18, 0);
    ok = whole.has_value();
    return ok ? whole->toInteger() : 0;
}

}  // namespace

RecordBuffer::RecordBuffer(const FileDecl& decl)
    : decl_(&decl),
      image_(static_cast<std::size_t>(decl.recordSize())),
      memos_(decl.memos().size()),
      blobs_(decl.blobs().size()) {
    // Without this clear the image would hold zero bytes, which are neither blanks for strings nor
    // the packed form of zero.
    clear();
}

int RecordBuffer::field(std::string_view name) const {
    int index = decl_->fieldIndex(name);
    // An unknown name throws rather than answering -1, so a misspelt field cannot quietly read or
    // write some other field.
    if (index < 0) throw std::out_of_range("no field " + std::string(name));
    return index;
}

int RecordBuffer::memo(std::string_view name) const {
    int index = decl_->memoIndex(name);
    if (index < 0) throw std::out_of_range("no memo " + std::string(name));
    return index;
}

int RecordBuffer::blob(std::string_view name) const {
    int index = decl_->blobIndex(name);
    if (index < 0) throw std::out_of_range("no BLOB " + std::string(name));
    return index;
}

std::string_view RecordBuffer::raw(int field) const {
    const FieldDecl& f = fieldDecl(field);
    // The view points into image_, so a later setter changes what it shows.
    return {image_.data() + f.offset, static_cast<std::size_t>(f.size)};
}

std::string RecordBuffer::text(int field) const {
    const FieldDecl& f = fieldDecl(field);
    // A string field is returned with its padding blanks kept.
    if (f.type == FieldType::String) return std::string(raw(field));
    if (f.type == FieldType::Real) {
        return realGeneralText(real(field), 15);
    }
    return numberToText(number(field));
}

Decimal RecordBuffer::number(int field) const {
    const FieldDecl& f = fieldDecl(field);
    if (f.type == FieldType::String) return textToNumber(raw(field));
    if (isPacked(f.type)) {
        // Packed bytes are decoded using the field's declared digits and places.
        auto bytes = reinterpret_cast<const std::uint8_t*>(at(field));
        return Decimal::fromPacked({bytes, static_cast<std::size_t>(f.size)}, f.digits, f.places);
    }
    // A double that fromDouble cannot express at 15 digits reads as a default Decimal.
    if (f.type == FieldType::Real) return Decimal::fromDouble(real(field), 15).value_or(Decimal());
    return Decimal(integer(field));
}

long long RecordBuffer::integer(int field) const {
    const FieldDecl& f = fieldDecl(field);
    const char* p = at(field);
    switch (f.type) {
        case FieldType::Byte:
            return static_cast<unsigned char>(*p);
        case FieldType::Short: {
            std::int16_t v;
            // memcpy is used because the field's offset in the image need not be aligned for the
            // type.
            std::memcpy(&v, p, 2);
            return v;
        }
        case FieldType::UShort: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case FieldType::Long:
        case FieldType::Date:
        case FieldType::Time: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case FieldType::ULong: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case FieldType::Real:
            // llround rounds to the nearest integer, with halves going away from zero, so 2.5
            // reads as 3.
            return std::llround(real(field));
        default: {
            bool ok = false;
            // A packed or string value too large for 18 digits reads as 0.
            long long v = roundToInteger(number(field), ok);
            return ok ? v : 0;
        }
    }
}

double RecordBuffer::real(int field) const {
    const FieldDecl& f = fieldDecl(field);
    if (f.type == FieldType::Real) {
        double v;
        std::memcpy(&v, at(field), 8);
        return v;
    }
    // Every integer type fits in 32 bits, so its conversion to double is exact.
    if (isInteger(f.type)) return static_cast<double>(integer(field));
    return number(field).toDouble();
}

Value RecordBuffer::value(int field) const {
    if (fieldDecl(field).type == FieldType::String) return Value(text(field));
    return Value(number(field));
}

bool RecordBuffer::setText(int field, std::string_view text) {
    const FieldDecl& f = fieldDecl(field);
    if (f.type == FieldType::String) {
        assignFixed(std::span<char>(at(field), static_cast<std::size_t>(f.size)), text);
        return true;
    }
    // A non-string field takes the text as a number, and the rest of the work is left to
    // setNumber.
    return setNumber(field, textToNumber(text));
}

bool RecordBuffer::setNumber(int field, const Decimal& number) {
    const FieldDecl& f = fieldDecl(field);
    // Setting a number on a string field stores its text, which setText then writes.
    if (f.type == FieldType::String) return setText(field, numberToText(number));
    if (isPacked(f.type)) {
        std::optional<Decimal> fitted = number.fitTo(f.digits, f.places);
        // When the value does not fit the field's digits and places, false is returned before any
        // byte is written.
        if (!fitted) return false;
        auto bytes = reinterpret_cast<std::uint8_t*>(at(field));
        fitted->toPacked({bytes, static_cast<std::size_t>(f.size)}, f.digits, f.places);
        return true;
    }
    if (f.type == FieldType::Real) return setReal(field, number.toDouble());
    bool ok = false;
    long long whole = roundToInteger(number, ok);
    // The && means a value too large for 18 digits is refused without a call to setInteger.
    return ok && setInteger(field, whole);
}

bool RecordBuffer::setInteger(int field, long long number) {
    const FieldDecl& f = fieldDecl(field);
    if (!isInteger(f.type)) return setIntegerAsNumber(*this, field, number);
    long long low, high;
    integerRange(f.type, low, high);
    // The range check comes before any write, so storing 256 in a Byte field answers false and
    // leaves the old value.
    if (number < low || number > high) return false;
    char* p = at(field);
    switch (f.type) {
        case FieldType::Byte:
            *p = static_cast<char>(number);
            break;
        case FieldType::Short:
        case FieldType::UShort: {
            // Short and UShort share the uint16 store: -1 in a Short is written as bytes 0xFFFF,
            // and the int16 read in integer() gives -1 back.
            std::uint16_t v = static_cast<std::uint16_t>(number);
            std::memcpy(p, &v, 2);
            break;
        }
        default: {
            // Long, Date, Time and ULong are all written through uint32, and a negative Long is
            // read back correctly by the int32 read.
            std::uint32_t v = static_cast<std::uint32_t>(number);
            std::memcpy(p, &v, 4);
        }
    }
    return true;
}

bool RecordBuffer::setReal(int field, double number) {
    const FieldDecl& f = fieldDecl(field);
    if (f.type == FieldType::Real) {
        std::memcpy(at(field), &number, 8);
        return true;
    }
    // A non-REAL field receives the double as a Decimal made at the field's places, and setNumber
    // then fits it.
    std::optional<Decimal> exact = Decimal::fromDouble(number, f.places);
    return exact && setNumber(field, *exact);
}

bool RecordBuffer::setValue(int field, const Value& value) {
    // Text in a Value goes through setText, so a numeric field parses it and a string field stores
    // it.
    if (value.isText()) return setText(field, value.text());
    return setNumber(field, value.number());
}

void RecordBuffer::setMemo(int memo, std::string_view text) {
    std::size_t size = static_cast<std::size_t>(decl_->memos().at(memo).size);
    // Memo text is cut to the memo's declared size. An unknown memo index throws.
    memos_.at(memo).assign(text.substr(0, size));
}

void RecordBuffer::clear() {
    for (int i = 0; i < static_cast<int>(decl_->fields().size()); ++i) {
        const FieldDecl& f = fieldDecl(i);
        if (f.type == FieldType::String) {
            std::memset(at(i), ' ', static_cast<std::size_t>(f.size));
        } else if (isPacked(f.type)) {
            auto bytes = reinterpret_cast<std::uint8_t*>(at(i));
            // Packed fields are given the packed encoding of zero, not zero bytes.
            Decimal(0).toPacked({bytes, static_cast<std::size_t>(f.size)}, f.digits, f.places);
        } else {
            // All other fields get zero bytes, which read as 0 or 0.0.
            std::memset(at(i), 0, static_cast<std::size_t>(f.size));
        }
    }
    for (std::string& m : memos_)
        m.clear();
    for (std::string& b : blobs_)
        b.clear();
}

}  // namespace rt
