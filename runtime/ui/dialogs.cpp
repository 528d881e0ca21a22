/*
 * Builds Dialog records, hands them to the scheduler's backend and blocks the calling application
 * thread until answerDialog marks them answered or the program ends. show holds the scheduler
 * mutex while it asks the backend and waits. answerDialog sets the answer under the same mutex and
 * wakes the waiters. message, popup, fileDialog and printerDialog add their own fallback and their
 * own check of the answer; fileDialog shows its dialog again after a refusal or a declined
 * replace. The trailing calls reach the backend only from a program thread (currentThread
 * non-zero) or forward to the scheduler.
 */
#include "runtime/ui/dialogs.h"

#include <filesystem>
#include <mutex>

#include "runtime/text/file_names.h"
#include "runtime/text/user_files.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/program.h"
#include "runtime/ui/scheduler.h"

namespace rt {
namespace {

int firstButton(int buttons) {
    // Walks the single-bit codes from BUTTON::Ok up to BUTTON::Help and answers the lowest one
    // set; with none of them set, the answer is Ok.
    for (int b = BUTTON::Ok; b <= BUTTON::Help; b <<= 1)
        if (buttons & b) return b;
    return BUTTON::Ok;
}

// Shows the dialog and waits for its answer; when the program is ending, or no program
// runs, the dialog answers `fallback` at once.
int show(const DialogPtr& dialog, int fallback) {
    Scheduler& s = Scheduler::instance();
    std::unique_lock lock(s.mutex());
    // With no program thread or a program ending, nothing is shown and the fallback answers at
    // once.
    if (s.programEnding() || s.currentThread() == 0) return fallback;
    s.backend().showDialog(dialog);
    // Program end also ends the wait, so an unanswered dialog never holds up shutdown.
    s.waitUntil(lock, [&] { return dialog->answered || s.programEnding(); });
    // A dialog already shown but left unanswered at program end answers the fallback.
    return dialog->answered ? dialog->answer : fallback;
}

}  // namespace

void answerDialog(const DialogPtr& dialog, int answer) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    dialog->answer = answer;
    dialog->answered = true;
    // Both fields are set under the mutex before the wake, so show's predicate sees a complete
    // answer.
    s.wake();
}

int message(std::string_view text, std::string_view caption, int icon, int buttons,
            int defaultButton) {
    auto d = std::make_shared<Dialog>();
    d->kind = DialogKind::Message;
    d->text = std::string(text);
    d->caption = std::string(caption);
    d->icon = icon;
    // A default not among the buttons is replaced: with Yes|No and a default of Ok, firstButton
    // picks the lower of Yes and No.
    d->buttons = buttons == 0 ? BUTTON::Ok : buttons;
    d->defaultButton = (defaultButton & d->buttons) ? defaultButton : firstButton(d->buttons);
    return show(d, d->defaultButton);
}

int popup(std::string_view menu) {
    auto d = std::make_shared<Dialog>();
    d->kind = DialogKind::Popup;
    d->menu = std::string(menu);
    // The backend's number is checked against the parsed menu: 0, a number with no item, a
    // separator or a greyed item all answer 0.
    int answer = show(d, 0);
    // Only an item that exists and is not greyed counts.
    for (const PopupItem& item : parsePopupMenu(menu))
        if (!item.separator && item.number == answer) return item.greyed ? 0 : answer;
    return 0;
}

std::vector<FileFilter> parseFileFilters(std::string_view text) {
    std::vector<FileFilter> out;
    std::vector<std::string> parts;
    while (!text.empty()) {
        // "A|*.a|B" splits into A, *.a and B; the unpaired B is dropped below, and a trailing bar
        // adds no empty part.
        std::size_t bar = text.find('|');
        parts.emplace_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        out.push_back({parts[i], parts[i + 1]});
    return out;
}

std::optional<std::string> fileDialog(std::string_view title, std::string_view filters,
                                      std::string_view suggested, bool save) {
    // suggested is a string_view, so the refused name is kept in this string to stay valid after d
    // is released at the next turn.
    std::string refused;  // suggested again
    for (;;) {
        auto d = std::make_shared<Dialog>();
        d->kind = DialogKind::File;
        d->title = std::string(title);
        d->filters = parseFileFilters(filters);
        d->fileName = std::string(suggested);
        d->save = save;
        // A cancelled dialog or an empty chosen name answers nullopt.
        if (show(d, 0) != 1 || d->fileName.empty()) return std::nullopt;
        // Only a file is offered to be replaced: a folder, a pipe or a device of the name is
        // the caller's to refuse, before any question.
        std::error_code ec;
        const std::filesystem::path chosen = givenFilePath(d->fileName);
        // A file that cannot be replaced is said before any question, and the dialog shows
        // again.
        if (const std::string refusal = save ? replaceRefusal(d->fileName) : std::string();
            !refusal.empty()) {
            message(refusal, title, ICON::Exclamation);
            refused = d->fileName;
            suggested = refused;
            continue;
        }
        // userFileKind is empty only for a regular file (links followed), so a folder of that name
        // is returned without a question.
        if (save && std::filesystem::exists(chosen, ec) && userFileKind(chosen).empty()) {
            int answer = message(shownFileName(d->fileName) + " already exists" +
                                     replacedFileFacts(chosen) + ".\nDo you want to replace it?",
                                 title, ICON::Exclamation, BUTTON::Yes | BUTTON::No, BUTTON::No);
            if (answer != BUTTON::Yes) {
                // After a declined replace the dialog shows again with no suggested name.
                suggested = "";
                continue;
            }
        }
        return d->fileName;
    }
}

bool printerDialog(std::string_view title, PrinterSettings& settings,
                   const std::vector<std::string>& printers) {
    auto d = std::make_shared<Dialog>();
    d->kind = DialogKind::PrinterSetup;
    d->title = std::string(title);
    d->printer = settings;
    d->printers = printers;
    if (show(d, 0) != 1) return false;
    // settings changes only on OK; a cancel leaves the caller's settings as they were.
    settings = d->printer;
    return true;
}

void beep(int sound) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    // Outside a program thread, the beep, cursor, clipboard and icon calls are dropped silently.
    if (s.currentThread() != 0) s.backend().beep(sound);
}

void setCursor(int cursor) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    if (s.currentThread() != 0) s.backend().setCursor(cursor);
}

void setClipboardText(std::string_view text) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    if (s.currentThread() != 0) s.backend().setClipboardText(std::string(text));
}

void setProgramIcon(std::string_view name) {
    Scheduler& s = Scheduler::instance();
    std::lock_guard lock(s.mutex());
    if (s.currentThread() != 0) s.backend().setProgramIcon(std::string(name));
}

int start(std::function<void()> procedure, std::size_t stackSize) {
    return Scheduler::instance().start(std::move(procedure), stackSize);
}

int threadNumber() {
    return Scheduler::instance().currentThread();
}

void yieldEvents() {
    Scheduler::instance().yieldBaton();
}

}  // namespace rt
