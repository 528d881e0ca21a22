// Any bytes as a comma-separated file to import, read as the import pass reads it: opened
// (or refused), record by record, value by value, each value through a text and a number
// picture. Every value a record gives, written back as the export writes a value, reads back
// the same; the lines of the text-line file are read to their end too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data_exchange/csv_file.h"
#include "data_exchange/csv_format.h"
#include "runtime/data/line_file.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

constexpr const char* kName = "import.csv";

// The values of one record, as csv::ValueReader splits it.
std::vector<std::string> valuesOf(std::string_view record) {
    std::vector<std::string> values;
    csv::ValueReader reader(record);
    std::string value;
    while (reader.next(value) != csv::ValueReader::None)
        values.push_back(value);
    return values;
}

void importWhole() {
    if (OpenImportFile(kName) <= 0) return;
    for (int records = 0; records < 10000 && ReadImportLine() > 0; ++records) {
        if (!ImportRecordRefusal().empty()) continue;
        for (int values = 0; values < 1000 && ParseImportField() != 0; ++values) {
            const std::string taken = ImportValue();
            DeformatImportField("@s20");
            SetImportValue(taken);
            DeformatImportField("@n-12.2");
            // A value written quoted by the export reads back as it was.
            csv::LineBuilder line;
            line.appendQuoted(taken);
            line.appendQuoted("");
            const std::vector<std::string> back = valuesOf(line.line());
            if (back.size() != 2 || back[0] != taken || !back[1].empty()) __builtin_trap();
        }
    }
    CloseImportFile();
}

void readLines() {
    rt::LineFile file;
    file.setName(kName);
    if (file.open(0x20) != 0) return;
    for (int lines = 0; lines < 20000 && file.next() == 0; ++lines) {
        if (file.record().size() != rt::LineFile::kRecordSize) __builtin_trap();
    }
    file.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::writeFile(kName, std::string_view(reinterpret_cast<const char*>(data), size));
    importWhole();
    readLines();
    return 0;
}
