/*
 * Finds a folder's entries whose names are not UTF-8 and shows them, sorted and escaped, in a
 * label added under a file dialog's grid. The folder's path becomes file-system bytes,
 * namesNotUtf8 scans it with readdir, and escapedName makes each name printable. The label is
 * refreshed whenever the model's root path changes or a folder is entered, and it hides when no
 * name is left out.
 */
#include "runtime/qt/names_not_shown.h"

#include <dirent.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "runtime/qt/file_system_path.h"

namespace rt::qt {
namespace {

bool isUtf8(const std::string& bytes) {
    // Invalid bytes come back as replacement characters, so only valid UTF-8 survives the round
    // trip unchanged.
    return QString::fromUtf8(bytes).toUtf8().toStdString() == bytes;
}

QString notShownText(const QString& folder) {
    const std::optional<std::string> bytes = fileSystemPath(folder);
    // A folder with no byte path yields empty text, which hides the note.
    if (!bytes) return {};
    std::vector<std::string> names = namesNotUtf8(*bytes);
    if (names.empty()) return {};
    std::sort(names.begin(), names.end());
    QString list;
    for (const std::string& name : names)
        list += (list.isEmpty() ? "" : ", ") + QString::fromStdString(escapedName(name));
    return "Not listed, because their names are not UTF-8 text: " + list +
           ". Rename them to choose them here.";
}

}  // namespace

std::vector<std::string> namesNotUtf8(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!isUtf8(name)) names.push_back(name);
    }
    return names;
}

std::string escapedName(const std::string& name) {
    std::string shown;
    std::size_t at = 0;
    while (at < name.size()) {
        // The longest run from here that is UTF-8 is kept as it is; a byte that begins none
        // is written out.
        std::size_t length = std::min<std::size_t>(4, name.size() - at);
        // Tries lengths 4 down to 1: for "\xFFa", "\xFFa" and "\xFF" both fail, so "\xFF" is
        // escaped and "a" is then kept.
        while (length > 0 && !isUtf8(name.substr(at, length)))
            --length;
        if (length > 0) {
            shown += name.substr(at, length);
            at += length;
            continue;
        }
        // Room for backslash, x, two hex digits and the terminator.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(name[at]));
        shown += escape;
        ++at;
    }
    return shown;
}

void sayNamesNotShown(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // A dialog whose layout is not a grid gets no note.
    if (!grid) return;
    auto* note = new QLabel(&dialog);
    note->setObjectName("namesNotShown");
    note->setWordWrap(true);
    // A new row below all existing ones, spanning every column.
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    auto update = [note](const QString& folder) {
        const QString text = notShownText(folder);
        note->setText(text);
        note->setVisible(!text.isEmpty());
    };
    // The dialog's own model follows the folder shown, however it was reached.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, note, update);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note, update);
    // Fills the note for the starting folder, before any signal fires.
    update(dialog.directory().absolutePath());
}

}  // namespace rt::qt
