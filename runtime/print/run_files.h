#pragma once
// The files a run makes for a while (a document's part file, a report's page file) are listed,
// with their device and inode, in a register note of the run's own, kept locked while the run
// lives, in a folder of the user's own in the temporary folder. Once the run is gone a later
// run removes each listed file that is still that very file: a file is removed only by this
// proof, never because of the shape of its name.

#include <string>

namespace rt {

// Lists the file open as `fd` under `path` as this run's own. False when it cannot be listed
// (the file is then never removed by another run).
bool noteOwnFile(int fd, const std::string& path);

// Removes the files that runs now gone listed as theirs and that are still those files, and
// those runs' register notes; how many files.
int removeFilesOfEndedRuns();

}  // namespace rt
