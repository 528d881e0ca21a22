#include "frame/print_claims_note.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/print/run_locks.h"
#include "runtime/text/hex_text.h"
#include "runtime/text/own_files.h"

namespace claimnote {
namespace {

bool knownField(rt::RecordFile& file, const std::string& name) {
    for (const rt::FieldDecl& f : file.decl().fields())
        if (f.name == name) return true;
    return false;
}

constexpr const char* kFileWord = "file:";

// A claim's text: the label, then field:before:after for each change, texts as hex so that
// any byte of a field fits. The label's word starts with a letter, so that an empty label
// still makes one.
constexpr char kLabelMark = 'L';

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

// The user who owns the note, by name where the system knows it.
std::string ownerOf(int fd) {
    struct stat about {};
    if (::fstat(fd, &about) != 0) return {};
    if (const passwd* user = ::getpwuid(about.st_uid); user && user->pw_name) return user->pw_name;
    return "user " + std::to_string(about.st_uid);
}

}  // namespace

fs::path notesFolder(rt::RecordFile& file) {
    return fs::absolute(fs::path(file.name())).parent_path() / "print-claims";
}

bool realFolder(const fs::path& folder) {
    struct stat about {};
    return ::lstat(folder.c_str(), &about) == 0 && S_ISDIR(about.st_mode);
}

std::string noteFailure(const std::string& note, int error) {
    std::string cause = error == ENOSPC ? std::string("the disk holding the claims notes is full")
                        : error == EACCES || error == EPERM ? std::string("Access Denied")
                                                            : std::string(std::strerror(error));
    return "cannot keep the print run's note " + note + ": " + cause;
}

std::string notePrefix(rt::RecordFile& file) {
    return fs::path(file.name()).filename().string() + "-";
}

std::string fileIdentity(const std::string& path) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return "";
    return kFileWord + std::to_string(about.st_dev) + ":" + std::to_string(about.st_ino);
}

std::string claimText(const std::string& label, const std::vector<ClaimedChange>& changes) {
    std::string text = kLabelMark + rt::toHex(label);
    for (const ClaimedChange& c : changes)
        text += " " + c.field + ":" + rt::toHex(c.before) + ":" + rt::toHex(c.after);
    return text;
}

// The label and the changes of a claim's text, or (`older`) the rest of an older note's line.
bool readClaim(rt::RecordFile& file, std::istringstream& words, std::string& label,
               std::vector<ClaimedChange>& changes, bool older) {
    std::string first, change;
    if (!(words >> first)) return false;
    if (!older && first.front() != kLabelMark) return false;
    if (!rt::fromHex(older ? first : first.substr(1), label)) return false;
    while (words >> change) {
        // Field names hold a colon themselves: the two texts are the last two parts.
        const std::size_t b = change.rfind(':');
        const std::size_t a = b == 0 || b == change.npos ? change.npos : change.rfind(':', b - 1);
        ClaimedChange c;
        if (a != change.npos) c.field = change.substr(0, a);
        if (a == change.npos || !knownField(file, c.field) ||
            !rt::fromHex(change.substr(a + 1, b - a - 1), c.before) ||
            !rt::fromHex(change.substr(b + 1), c.after)) {
            // A claim the record file keeps is read whole or not at all: putting back a part
            // of its changes would leave a record neither as before nor as claimed.
            if (!older) return false;
            continue;
        }
        changes.push_back(std::move(c));
    }
    return true;
}

NoteContents readNote(rt::RecordFile& file, int fd) {
    NoteContents contents;
    contents.owner = ownerOf(fd);
    std::istringstream in(readAll(fd));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words_in(line);
        std::string first, second, text;
        if (!(words_in >> first)) continue;
        if (first == kOlderJobLine) first = kProvenLine;
        if (first == kDroppedLine && words_in >> second) {
            const std::int64_t pointer = std::strtoll(second.c_str(), nullptr, 10);
            std::erase_if(contents.noted,
                          [pointer](const NoteContents::Noted& n) { return n.pointer == pointer; });
            continue;
        }
        if (first == kKeptLine) {
            for (std::string word; words_in >> word;)
                contents.kept.insert(std::strtoll(word.c_str(), nullptr, 10));
            continue;
        }
        if ((first == kKindLine || first == kPaperLine || first == kProvenLine ||
             first == kJobNameLine) &&
            !(words_in >> second && rt::fromHex(second, text)))
            continue;
        if (first == kJobNameLine) {
            std::string name;
            if (words_in >> second && rt::fromHex(second, name)) {
                contents.jobQueue = text;
                contents.jobId = 0;
                contents.jobName = name;
            }
            continue;
        }
        if (first == kKindLine) {
            contents.kind = text;
            continue;
        }
        if (first == kPaperLine || first == kProvenLine) {
            contents.onPaper.clear();
            contents.paperFile.clear();
            contents.paperIdentity.clear();
            if (first == kPaperLine || text != contents.jobQueue) contents.jobName.clear();
            contents.jobQueue.clear();
            contents.jobId = 0;
            if (first == kPaperLine)
                contents.paperFile = text;
            else if (std::string id; words_in >> id)
                contents.jobQueue = text, contents.jobId = std::atoi(id.c_str());
            for (std::string word; words_in >> word;)
                if (word.rfind(kFileWord, 0) == 0)
                    contents.paperIdentity = word;
                else
                    contents.onPaper.insert(std::strtoll(word.c_str(), nullptr, 10));
            continue;
        }
        NoteContents::Noted n{std::strtoll(first.c_str(), nullptr, 10), {}, {}};
        if (readClaim(file, words_in, n.label, n.changes, /*older=*/true))
            contents.noted.push_back(std::move(n));
    }
    return contents;
}

std::vector<fs::path> notesOf(rt::RecordFile& file) {
    std::vector<fs::path> notes;
    std::error_code ec;
    const std::string prefix = notePrefix(file);
    if (!realFolder(notesFolder(file))) return notes;
    for (const fs::directory_entry& e : fs::directory_iterator(notesFolder(file), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && e.path().extension() == kNoteSuffix)
            notes.push_back(e.path());
    }
    return notes;
}

int claimsByRun(rt::RecordFile& file, ClaimsByRun& byRun) {
    int error = 0;
    for (rt::WriteNote& n : file.writeNotes(error))
        byRun[n.tag].push_back(std::move(n));
    return error;
}

// A note of the run's own, under a name the search for notes passes over until it is locked
// and renamed: a note is never found unlocked while its run lives. Made as any file the user
// makes (0666 through the umask), so that a station of another user of the group can put its
// claims back. Closed on exec: a program started meanwhile must not hold the lock.
int createNote(const fs::path& folder, const std::string& prefix, std::string& path) {
    return rt::createHeldOwnFile(folder, prefix, kNoteSuffix, rt::lockWhole, path);
}

}  // namespace claimnote
