#pragma once
// Files the program makes and opens for itself in a data folder that other users may share.
// What it makes gets every right the user's umask leaves (so umask 002 shares a folder with
// the group, umask 077 keeps it private), and a name under which someone planted a symbolic
// link, a named pipe or a device is refused: never followed, never waited on.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// 0666 and 0777 less the process's umask: the modes of a new file and a new folder, for
// files made by a call that does not apply the umask itself (fchmod, a temporary file).
mode_t fileCreationMode();
mode_t folderCreationMode();

// open(2) of one of the program's own files: the last name is not followed, a pipe is not
// waited on, and anything but a regular file is refused (-1, errno ELOOP for a link, ENXIO
// for anything else). With O_CREAT a missing file is made 0666 less the umask. The file
// descriptor is close-on-exec and blocks as usual once open.
int openOwnFile(const std::string& path, int flags);

// Makes one of the program's own files in `folder` that is held (locked) before it takes its
// name: made under `prefix` and eight random letters (a new file, never through a link), held
// by `hold`, then renamed to that name followed by `suffix`. A search for the names ending in
// `suffix` never finds one unheld while its maker lives. Opened to append (O_RDWR), 0666 less
// the umask, close-on-exec; its final name in `path`. -1 with errno when it cannot be made.
int createHeldOwnFile(const std::filesystem::path& folder, std::string_view prefix,
                      std::string_view suffix, const std::function<bool(int)>& hold,
                      std::string& path);

}  // namespace rt
