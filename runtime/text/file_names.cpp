/*
 * Turns a user's file name into the forms it takes. One is a path to open, built from the name's
 * bytes with or without trailing blanks clipped. The other is code-page text for records and
 * messages, converted through the codepage helpers.
 */
#include "runtime/text/file_names.h"

#include "runtime/text/codepage.h"
#include "runtime/text/fixed_text.h"

namespace rt {

std::filesystem::path userFilePath(std::string_view fileSystemName) {
    // On this system a path is its bytes: the name is taken as it stands.
    return std::filesystem::path(std::string(clip(fileSystemName)));
}

std::filesystem::path givenFilePath(std::string_view fileSystemName) {
    return std::filesystem::path(std::string(fileSystemName));
}

std::string fileSystemNameOf(std::string_view recordText) {
    // The record text is clipped first, so the blank padding of a fixed field never becomes part
    // of the name.
    return cp1252ToUtf8(clip(recordText));
}

StoredFileName storedFileName(std::string_view fileSystemName) {
    StoredFileName stored;
    const Cp1252Conversion exact = utf8ToCp1252Exactly(fileSystemName);
    stored.unstorable = exact.refused;
    // When any character is refused, the text comes from the lossy conversion instead, so the name
    // is still stored while unstorable reports the first such character.
    stored.text = exact.refused.empty() ? exact.text : utf8ToCp1252(fileSystemName);
    return stored;
}

std::string shownFileName(std::string_view fileSystemName) {
    return utf8ToCp1252(fileSystemName);
}

}  // namespace rt
