// The stored bytes of keys: files on disk keep them, so each field type's encoding must stay
// byte for byte what it is, ascending and descending, and a wide queue key must come out whole.

#include "runtime/data/key_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace {

// Each byte becomes two uppercase hex digits, high half first, so 0xC8 gives "C8"; reading through
// unsigned char keeps bytes above 0x7F from shifting as negative values.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Every byte inverted, in hex: each digit d becomes 15 - d.
std::string invertedHex(std::string_view hexText) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char d : hexText)
        out += digits[15 - static_cast<int>(std::string_view(digits).find(d))];
    return out;
}

// One field of every stored type. Each test adds its own keys to a fresh copy, so the field order
// here, and with it each field's index, stays the same across tests.
rt::FileDecl everyTypeDecl() {
    return rt::FileDecl("Codec", "COD:")
        .STRING("COD:TEXT", 4)
        .BYTE("COD:BYTE")
        .SHORT("COD:SHORT")
        .USHORT("COD:USHORT")
        .LONG("COD:LONG")
        .ULONG("COD:ULONG")
        .DATE("COD:DATE")
        .TIME("COD:TIME")
        .REAL("COD:REAL")
        .DECIMAL("COD:DEC", 7, 2)
        .PDECIMAL("COD:PDEC", 5, 1);
}

TEST(KeyCodec, EachFieldTypeKeepsItsStoredBytes) {
    struct Case {
        const char* field;
        std::function<void(rt::RecordBuffer&)> set;
        const char* ascending;  // hex of the components; descending is every byte inverted
    };
    // As the values show, signed integers keep their big-endian bytes with the top bit flipped: -2
    // as a SHORT is FFFE, shown as 7FFE, and 258 is 0102, shown as 8102. Text is padded with
    // spaces to its width, so "aB" in four bytes is 61422020.
    const Case cases[] = {
        {"COD:TEXT", [](rt::RecordBuffer& b) { b.setText("COD:TEXT", "aB"); }, "61422020"},
        {"COD:BYTE", [](rt::RecordBuffer& b) { b.setInteger("COD:BYTE", 200); }, "C8"},
        {"COD:SHORT", [](rt::RecordBuffer& b) { b.setInteger("COD:SHORT", -2); }, "7FFE"},
        {"COD:SHORT", [](rt::RecordBuffer& b) { b.setInteger("COD:SHORT", 258); }, "8102"},
        {"COD:USHORT", [](rt::RecordBuffer& b) { b.setInteger("COD:USHORT", 65535); }, "FFFF"},
        {"COD:LONG", [](rt::RecordBuffer& b) { b.setInteger("COD:LONG", -1); }, "7FFFFFFF"},
        {"COD:LONG", [](rt::RecordBuffer& b) { b.setInteger("COD:LONG", 0x01020304); }, "81020304"},
        {"COD:ULONG", [](rt::RecordBuffer& b) { b.setInteger("COD:ULONG", 4000000000LL); },
         "EE6B2800"},
        {"COD:DATE", [](rt::RecordBuffer& b) { b.setInteger("COD:DATE", 80000); }, "80013880"},
        {"COD:TIME", [](rt::RecordBuffer& b) { b.setInteger("COD:TIME", -100); }, "7FFFFF9C"},
        {"COD:REAL", [](rt::RecordBuffer& b) { b.setReal(b.field("COD:REAL"), 1.5); },
         "BFF8000000000000"},
        {"COD:REAL", [](rt::RecordBuffer& b) { b.setReal(b.field("COD:REAL"), -2.0); },
         "3FFFFFFFFFFFFFFF"},
        {"COD:DEC", [](rt::RecordBuffer& b) { b.setNumber("COD:DEC", rt::Decimal("-12.5")); },
         "7FFFFFFFFFFFFFFFFFFFFFFFFFFFFB1E"},
        {"COD:PDEC", [](rt::RecordBuffer& b) { b.setNumber("COD:PDEC", rt::Decimal(3)); },
         "8000000000000000000000000000001E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.ascending);
        const std::string name(c.field);
        // The three keys share one field: as declared, ascending, then descending through the "-"
        // prefix, then allowing duplicates. keys() keeps that order, so the indexes below select
        // them.
        const rt::FileDecl decl = everyTypeDecl()
                                      .KEY("COD:UP", 0, {name})
                                      .KEY("COD:DOWN", 0, {"-" + name})
                                      .KEY("COD:DUP", rt::DUP, {name});
        rt::RecordBuffer buffer(decl);
        c.set(buffer);
        EXPECT_EQ(hex(rt::keycodec::encodeComponents(decl.keys()[0], buffer)), c.ascending);
        EXPECT_EQ(hex(rt::keycodec::encodeComponents(decl.keys()[1], buffer)),
                  invertedHex(c.ascending));
        // A key with duplicates ends in the record id, big-endian.
        EXPECT_EQ(hex(rt::keycodec::encodeKey(decl.keys()[2], buffer, 0x0102)),
                  std::string(c.ascending) + "0000000000000102");
    }
}

TEST(KeyCodec, NoCaseTextIsUpperCasedAndComponentsFollowEachOther) {
    const rt::FileDecl decl =
        everyTypeDecl().KEY("COD:MIXED", rt::NOCASE, {"COD:TEXT", "-COD:BYTE", "COD:SHORT"});
    rt::RecordBuffer buffer(decl);
    buffer.setText("COD:TEXT", "ab");
    buffer.setInteger("COD:BYTE", 1);
    buffer.setInteger("COD:SHORT", 1);
    std::string key;
    rt::keycodec::encodeComponentsInto(key, decl.keys()[0], buffer);
    // NOCASE turns "ab" into 4142, padded to 41422020. The descending BYTE 1 is 01 inverted to FE,
    // and the SHORT 1 is 8001, each joined straight after the one before.
    EXPECT_EQ(hex(key), "41422020FE8001");
    // The same again into the kept string: it holds this key alone.
    rt::keycodec::encodeComponentsInto(key, decl.keys()[0], buffer);
    EXPECT_EQ(hex(key), "41422020FE8001");
}

// A queue's sort key is no declared key: it may be wider than any key a file keeps.
TEST(KeyCodec, AKeyWiderThanAnyFileKeyComesOutWhole) {
    const rt::FileDecl decl =
        rt::FileDecl("Wide", "WID:").STRING("WID:A", 200).STRING("WID:B", 200).LONG("WID:N");
    // The key is built directly rather than declared on the file, naming fields 0 to 2 by their
    // index in declaration order.
    rt::KeyDecl key{"sort", rt::DUP, {}, 0};
    for (int f = 0; f < 3; ++f)
        key.components.push_back(rt::KeyComponent{f, false});
    rt::RecordBuffer buffer(decl);
    buffer.setText("WID:A", "first");
    buffer.setText("WID:B", "second");
    buffer.setInteger("WID:N", 7);
    const std::string encoded = rt::keycodec::encodeComponents(key, buffer);
    // The size is 200 + 200 for the two padded texts plus 4 for the LONG, so nothing is cut off.
    // "second" therefore starts at offset 200, and 7 encodes as 80000007 at offset 400.
    ASSERT_EQ(encoded.size(), 404u);
    EXPECT_EQ(encoded.substr(0, 5), "first");
    EXPECT_EQ(encoded.substr(200, 6), "second");
    EXPECT_EQ(hex(encoded.substr(400)), "80000007");
}

}  // namespace
