#pragma once
// The note of a print run, in print-claims/ beside the record file: what it says, one line a
// fact, and how it is read back. The claims themselves are kept in the record file, each as
// the text made here.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/print_claims.h"

namespace claimnote {

namespace fs = std::filesystem;

inline constexpr const char* kNoteSuffix = ".claims";
// The note's first line: the kind of records its run claims.
inline constexpr const char* kKindLine = "kind";
// The document about to take its name: its temporary name, its file, the claims on it.
inline constexpr const char* kPaperLine = "paper";
// The print job about to be made: its queue and the name it bears, no other run's.
inline constexpr const char* kJobNameLine = "named";
// The print job shown to be the run's (by its name or its uuid) and about to complete: its
// queue, its id, the claims on it. A later opening, of any user, relies on the id and queue
// where the service withholds the job's marks. Older notes wrote "job".
inline constexpr const char* kProvenLine = "proven";
inline constexpr const char* kOlderJobLine = "job";
// The claims a run that ended found on paper, written before their claims are let go.
inline constexpr const char* kKeptLine = "kept";
// Older notes kept the claims themselves, one a line, and "dropped" lines.
inline constexpr const char* kDroppedLine = "dropped";

// The folder of the notes of the runs over one record file, beside it.
fs::path notesFolder(rt::RecordFile& file);
// The notes' folder itself, never a link to one elsewhere.
bool realFolder(const fs::path& folder);
std::string notePrefix(rt::RecordFile& file);
// Why a note could not be written or made: a full disk or a refused right said as such.
std::string noteFailure(const std::string& note, int error);
// The file's device and inode, which a rename keeps; empty when there is no such file.
std::string fileIdentity(const std::string& path);

// A claim as the record file keeps it, and read back: its label and changes.
std::string claimText(const std::string& label, const std::vector<ClaimedChange>& changes);
bool readClaim(rt::RecordFile& file, std::istringstream& words, std::string& label,
               std::vector<ClaimedChange>& changes, bool older = false);

// What a note holds: the kind of its run, the document or job its pages went to with the
// claims on it, and the claims of an older note.
struct NoteContents {
    std::string kind;
    std::string paperFile;
    std::string paperIdentity;  // the document the run wrote, where the note names it
    std::string jobQueue;
    int jobId = 0;        // shown to be the run's job when the run made it
    std::string jobName;  // empty in notes of older runs
    std::set<std::int64_t> onPaper;
    std::set<std::int64_t> kept;  // on paper as the run itself found when it ended
    std::string owner;            // the user whose run made the note
    struct Noted {
        std::int64_t pointer;
        std::string label;
        std::vector<ClaimedChange> changes;
    };
    std::vector<Noted> noted;  // an older note's
};
NoteContents readNote(rt::RecordFile& file, int fd);

// The notes of the runs over `file`, by their names.
std::vector<fs::path> notesOf(rt::RecordFile& file);

// The claims the record file keeps, by the note (run) that made them; the error when they
// could not be read.
using ClaimsByRun = std::map<std::string, std::vector<rt::WriteNote>>;
int claimsByRun(rt::RecordFile& file, ClaimsByRun& byRun);

// A note of the run's own, made and locked; its descriptor, -1 with errno.
int createNote(const fs::path& folder, const std::string& prefix, std::string& path);

}  // namespace claimnote
