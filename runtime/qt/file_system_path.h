#pragma once
// The file system's name (its bytes) of a path that the toolkit gives as text. The toolkit
// shows a name whose bytes are not UTF-8 with replacement characters, so that its text no
// longer names the file: each such part of the path is looked up among the names of its
// folder that show the same, and the name found is kept in its bytes.

#include <QString>
#include <optional>
#include <string>

namespace rt::qt {

// The path's bytes; nullopt when a part holding replacement characters matches no name of
// its folder, or more than one.
std::optional<std::string> fileSystemPath(const QString& path);

}  // namespace rt::qt
