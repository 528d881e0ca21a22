#pragma once
// A small record file for the frame's tests, on disk as THINGS.KVF in the working folder.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/data/record_file.h"
#include "runtime/data/transaction.h"

namespace testsupport {

inline rt::RecordFile& things() {
    static rt::RecordFile* file =
        new rt::RecordFile(rt::FileDecl("THINGS", "THI:")
                               .attributes(rt::CREATE | rt::THREAD)
                               .STRING("THI:NAME", 20)
                               .LONG("THI:COUNT")
                               .MEMO("THI:NOTES", 200)
                               .KEY("THI:KEYNAME", rt::DUP | rt::NOCASE, {"THI:NAME"}));
    return *file;
}

// The same file name with another layout: opening it answers "Invalid Record Declaration".
inline rt::RecordFile& thingsOtherLayout() {
    static rt::RecordFile* file = new rt::RecordFile(
        rt::FileDecl("THINGS", "TH2:").attributes(rt::CREATE | rt::THREAD).STRING("TH2:X", 3));
    return *file;
}

// Creates THINGS.KVF with one record a name, each counted 1, in one transaction (thousands
// of records at the cost of one commit), and closes it; answers their pointers in the order
// of `names`.
inline std::vector<std::int64_t> storeThings(const std::vector<std::string>& names) {
    things().create();
    things().open();
    std::vector<std::int64_t> pointers;
    rt::logout(60, {&things()});
    for (const std::string& name : names) {
        things().clear();
        things().buf().setText("THI:NAME", name);
        things().buf().setInteger("THI:COUNT", 1);
        things().add();
        pointers.push_back(things().pointer());
    }
    rt::commit();
    things().close();
    return pointers;
}

}  // namespace testsupport
