#pragma once
// The door for every file a user names (pictures, printed documents, exports, imports): only a
// regular file is opened, never waiting on a pipe or a device, and what is not one is named in
// the user's words ("a folder", "a named pipe"...). A file written in place of one of that name
// is made beside it under a part name that the file system takes whatever the final name's
// length, and gets the mode, group and owner of the file it replaces. A link under the name is
// replaced, its target left as it was. Names are the file system's own (file_names.h).

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// What a file of this mode is when it is no regular file, as messages say it: "a folder",
// "a named pipe", "a socket", "a device", "no regular file"; empty for a regular file. The one
// test of "only a regular file" for user files, the program's own files and record files.
std::string_view notRegularKind(mode_t mode);

// What the name stands for when it is no regular file (links followed), looked up without
// opening it; empty for a regular file and for a name that is not there.
std::string_view userFileKind(const std::filesystem::path& path);

// open(2) of a file the user named, close-on-exec: a pipe or a device is never waited on, and
// anything but a regular file is closed again and refused: -1 with errno EISDIR for a folder,
// ENXIO for the rest, and `kind` (when given) naming it. The descriptor blocks as usual once
// open. A name of nothing answers -1 with the open's own errno and an empty kind.
int openUserFile(const std::filesystem::path& path, int flags, std::string* kind = nullptr);

// Whether a file written under the name the user gave may take the place of what stands
// there: the one rule for every such file (printed documents, exports). 0 for nothing there,
// a link (replaced, not followed) or a regular file this user may write that no other
// program holds; else why not: EISDIR for a folder, ENXIO for any other kind of file, EACCES
// (or the open's own errno) for a file this user may not write, EWOULDBLOCK for one that
// another program holds locked.
int mayReplaceUserFile(const std::filesystem::path& target);

// The refusal said before any question to replace what stands under the name the user gave
// (as the file system's bytes), in the same words wherever a file is written under such a
// name: "NAME cannot be replaced: Access Denied." for a file this user may not write or
// another program holds (mayReplaceUserFile). Empty where the file may be replaced, and for a
// folder, a pipe or a device, which each caller names as what it is.
std::string replaceRefusal(std::string_view fileSystemName);

// What a question before replacing the regular file `target` adds to "already exists", as
// " and is read-only" (no one may write it by its mode) and " and belongs to NAME" (another
// user's); empty for a file of this user that may be written, and for anything else.
std::string replacedFileFacts(const std::filesystem::path& target);

// A user's name for messages: the account's name, else "user " and the number.
std::string userNameOf(uid_t uid);

// The name of a file written beside `target` before it takes its place: `target` followed by
// `suffix` (which makes it unique), its last part shortened so that it stays within the file
// system's longest name (a UTF-8 character is not cut).
std::string partNameBeside(const std::string& target, std::string_view suffix);

// Gives the part file `partFd` the mode, group and owner of the regular file `target` it is to
// replace (as far as this user may give them), or 0666 less the umask when `target` is no
// regular file (nothing, or a link that is replaced, not followed).
void keepRightsOf(const std::string& target, int partFd);

}  // namespace rt
