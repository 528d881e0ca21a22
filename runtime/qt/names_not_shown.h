#pragma once
// The toolkit's file dialog lists only names that are UTF-8 text: a file whose name holds
// other bytes is left out of its folder's list, so the user would not know why it is missing
// or that it cannot be chosen there. The dialog says which names of the folder it leaves out.

#include <string>
#include <vector>

class QFileDialog;

namespace rt::qt {

// The names in `folder` (the file system's bytes) that are not UTF-8, in the order read.
std::vector<std::string> namesNotUtf8(const std::string& folder);

// The name as it can be shown: bytes that are not UTF-8 written as \xNN.
std::string escapedName(const std::string& name);

// Adds a line under the dialog's file list naming the files of the folder it shows that it
// leaves out; kept true as the user goes from folder to folder.
void sayNamesNotShown(QFileDialog& dialog);

}  // namespace rt::qt
