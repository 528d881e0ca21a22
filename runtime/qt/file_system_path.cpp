/*
 * Turns a path shown as text back into its bytes. Parts without replacement characters are
 * converted directly. For each part that has them, its folder is scanned for the one entry whose
 * UTF-8 decoding shows the same.
 */
#include "runtime/qt/file_system_path.h"

#include <dirent.h>

#include <QStringList>

namespace rt::qt {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The one name in `folder` that shows as `shown`.
std::optional<std::string> nameShownAs(const std::string& folder, const QString& shown) {
    // An empty folder means the part is the first of a relative path, so the current folder is
    // read.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (QString::fromUtf8(entry->d_name) == shown) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    // Two names that decode to the same text are ambiguous, so neither is chosen.
    if (matches != 1) return std::nullopt;
    return found;
}

}  // namespace

std::optional<std::string> fileSystemPath(const QString& path) {
    if (!path.contains(QChar(kReplacement))) return path.toStdString();
    const QStringList parts = path.split(u'/');
    std::string result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        const QString& part = parts[i];
        if (!part.contains(QChar(kReplacement))) {
            result += part.toStdString();
            continue;
        }
        const std::optional<std::string> name = nameShownAs(result, part);
        if (!name) return std::nullopt;
        result += *name;
    }
    return result;
}

}  // namespace rt::qt
