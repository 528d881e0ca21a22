// Any bytes as a record file the program opens: the contacts (memos and a BLOB), the blank
// checks and the business cards (their pictures in BLOBs). Each is opened or refused with an
// error; one that opens is read whole in record order and in the order of each key, every
// field, memo and BLOB taken, and each picture BLOB decoded or refused.
//   --make-seeds DIR  writes record files of the current declarations, with records, memos
//                     and pictures, into DIR and ends.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "records/blank.h"
#include "records/cards.h"
#include "records/mail.h"
#include "runtime/data/record_file.h"
#include "runtime/system/picture.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

struct Kind {
    rt::RecordFile& file;
    const char* pictureBlob;  // nullptr: its BLOBs are not pictures
};

Kind kinds[] = {{MAIL, nullptr}, {BLANK, "CHE1:PHOTOGRAPH"}, {CARDS, "CAR:PHOTOGRAPH"}};

// A 4 x 2 BMP: the top row red, the bottom row blue.
std::string smallBmp() {
    std::string out = {'B', 'M'};
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(v >> (8 * i));
    };
    put(14 + 40 + 2 * 12, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(4, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(2 * 12, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int i = 0; i < 4; ++i)
        put(0xFF0000, 3);  // bottom row first: blue (B, G, R)
    for (int i = 0; i < 4; ++i)
        put(0x0000FF, 3);  // red
    return out;
}

void readWhole(const Kind& kind) {
    rt::RecordFile& file = kind.file;
    if (file.open(rt::ACCESS::ReadOnly | rt::ACCESS::DenyNone) != 0) return;
    rt::RecordBuffer& buffer = file.buf();
    const int picture = kind.pictureBlob ? buffer.blob(kind.pictureBlob) : -1;
    const int keys = static_cast<int>(file.decl().keys().size());
    // Record order (-1), then each key's order.
    for (int order = -1; order < keys; ++order) {
        if ((order < 0 ? file.set() : file.set(order)) != 0) continue;
        for (int records = 0; records < 1000 && file.next() == 0; ++records) {
            for (std::size_t f = 0; f < file.decl().fields().size(); ++f) {
                buffer.text(static_cast<int>(f));
                buffer.number(static_cast<int>(f));
            }
            if (picture >= 0 && order < 0) {
                const std::string& bytes = buffer.blobData(picture);
                rt::decodePicture(std::span<const std::uint8_t>(
                    reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            }
        }
    }
    file.close();
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void makeSeeds(const std::filesystem::path& folder) {
    fuzzing::workFolder();
    const std::string picture = smallBmp();
    for (Kind& kind : kinds) {
        rt::RecordFile& file = kind.file;
        file.remove();
        if (file.create() != 0 || file.open() != 0) std::exit(1);
        rt::RecordBuffer& buffer = file.buf();
        for (int i = 0; i < 3; ++i) {
            file.clear();
            for (std::size_t f = 0; f < file.decl().fields().size(); ++f)
                buffer.setText(static_cast<int>(f), std::to_string(i * 7 + f % 5));
            for (std::size_t m = 0; m < file.decl().memos().size(); ++m)
                buffer.setMemo(static_cast<int>(m),
                               "A note, line one\r\nand line two " + std::to_string(i));
            if (kind.pictureBlob) buffer.setBlob(buffer.blob(kind.pictureBlob), picture);
            if (file.add() != 0) std::exit(1);
        }
        file.close();
        const std::string name = file.name();
        std::ofstream(folder / name, std::ios::binary) << fileBytes(fuzzing::workFolder() / name);
        file.remove();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::makeSeedsWhenAsked(*argc, *argv, &makeSeeds);
    fuzzing::workFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const Kind& kind : kinds) {
        const std::string name = kind.file.name();
        fuzzing::writeFile(name, bytes);
        readWhole(kind);
        // What a failed opening may leave beside it goes too: each input starts afresh.
        for (const char* part : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(fuzzing::workFolder() / (name + part));
    }
    return 0;
}
