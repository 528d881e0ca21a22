/*
 * Drives a procedure from entry to exit: run() installs the wait hooks once, builds the window
 * with resolve() as its name lookup, opens a bind scope and takes the request, then runs
 * SetUpProcedure, the event loop and finish in that order. resolve() offers the procedure's own
 * bindings first, then each file's fields and memos, bound with a number range or a text size so a
 * refused entry can say what it takes. finish() does its work once, guarded by finished_.
 * FinishProcedure leaves by throwing Ended, which only the run() of that same procedure swallows.
 */
#include "frame/procedure.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frame/globals.h"
#include "frame/program_end.h"
#include "frame/tag_writes.h"
#include "frame/use_counts.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/scheduler.h"

namespace {

// The numbers a number field holds, so that a refused entry can say what it takes.
std::optional<rt::NumberRange> rangeOf(const rt::FieldDecl& f) {
    // Whole-number types carry no decimal places.
    auto whole = [](long long low, long long high) {
        return rt::NumberRange{rt::Decimal(low), rt::Decimal(high), 0};
    };
    switch (f.type) {
        case rt::FieldType::Byte:
            return whole(0, 255);
        case rt::FieldType::Short:
            return whole(-32768, 32767);
        case rt::FieldType::UShort:
            return whole(0, 65535);
        case rt::FieldType::Long:
            return whole(-2147483648LL, 2147483647LL);
        case rt::FieldType::ULong:
            return whole(0, 4294967295LL);
        case rt::FieldType::Decimal:
        case rt::FieldType::PDecimal: {
            // The digits before the point are digits minus places, floored at 0: digits 5 and
            // places 2 give "999.99", so the range is -999.99 to 999.99; digits 2 and places 2
            // give "0" then "0.99".
            std::string nines(static_cast<std::size_t>(std::max(0, f.digits - f.places)), '9');
            if (nines.empty()) nines = "0";
            if (f.places > 0) nines += "." + std::string(static_cast<std::size_t>(f.places), '9');
            const rt::Decimal largest(nines);
            return rt::NumberRange{-largest, largest, f.places};
        }
        default:
            // Other types get no range, so the binding has nothing to check against.
            return std::nullopt;
    }
}

// The getter and setter read the file's buffer each time they are called, so the binding follows
// whatever record is loaded later; the file must outlive the binding.
rt::BindingPtr fieldBinding(rt::RecordFile& file, int field) {
    const rt::FieldDecl& decl = file.decl().fields()[field];
    return rt::bindRefusingFunctions(
        decl.name, [&file, field] { return file.buf().value(field); },
        [&file, field](const rt::Value& v) { return file.buf().setValue(field, v); },
        rangeOf(decl));
}

rt::BindingPtr memoBinding(rt::RecordFile& file, int memo) {
    const rt::MemoDecl& decl = file.decl().memos()[memo];
    // A negative declared size is floored at 0 before the conversion, so it cannot wrap to a huge
    // size_t.
    return rt::bindSizedText(
        decl.name, [&file, memo] { return rt::Value(file.buf().memoText(memo)); },
        [&file, memo](const rt::Value& v) { file.buf().setMemo(memo, v.asText()); },
        static_cast<std::size_t>(std::max(0, decl.size)));
}

}  // namespace

Procedure::Procedure(const rt::WindowStructure& window, std::vector<rt::RecordFile*> files)
    : structure_(window), files_(std::move(files)) {}

Procedure::~Procedure() = default;

rt::BindingPtr Procedure::bindLocal(std::string_view) {
    return nullptr;
}

rt::BindingPtr Procedure::resolve(std::string_view name) {
    // Local names shadow file names, earlier files shadow later ones, and within one file a field
    // wins over a memo of the same name.
    if (rt::BindingPtr local = bindLocal(name)) return local;
    for (rt::RecordFile* file : files_) {
        if (int f = file->decl().fieldIndex(name); f >= 0) return fieldBinding(*file, f);
        if (int m = file->decl().memoIndex(name); m >= 0) return memoBinding(*file, m);
    }
    return nullptr;
}

void EndWorkBeforeWaits() {
    // A function-local static is initialised only once, so later calls install nothing again.
    static const bool installed = [] {
        rt::Scheduler::instance().setBeforeWait([] {
            EndTagBatchBeforeWait();
            rt::suspendRecordScans();
        });
        rt::Scheduler::instance().setBeforeYield([] {
            EndTagBatchIfAwaited();
            rt::suspendRecordScans();
        });
        return true;
    }();
    (void)installed;
}

void Procedure::run() {
    EndWorkBeforeWaits();
    window_ = std::make_unique<rt::Window>(structure_,
                                           [this](std::string_view name) { return resolve(name); });
    bindScope_ = std::make_unique<rt::BindScopeGuard>();
    // The request is taken before beforeSetUp, so a procedure that refuses its request can already
    // see it there.
    if (takesRequestAtEntry()) TakeRequest();
    // The right click that led here (a popup-menu choice) is no key for the new window.
    if (rt::keyCode() == KEY::RightClick) rt::clearKeyCode();
    try {
        beforeSetUp();
        SetUpProcedure();
        eventLoop();
        finish();
    } catch (const Ended& e) {
        // An Ended thrown for an outer procedure passes on up to that procedure's own run().
        if (e.procedure != this) throw;
    } catch (...) {
        // The program is halting: leave the counters as they were before this procedure.
        if (!finished_) releaseFiles();
        throw;
    }
}

void Procedure::TakeRequest() {
    LOC.Request = GLO::Request;
    LOC.EntryRequest = GLO::Request;
    // Response starts as Cancelled, so a procedure that never sets one reports cancelled.
    LOC.Response = RESP::Cancelled;
    LOC.RefreshPending = 0;
    GLO::Request = 0;
    GLO::Response = 0;
}

void Procedure::SetUpProcedure() {
    for (rt::RecordFile* file : files_) {
        UseFile(*file);
        const auto& fields = file->decl().fields();
        for (int f = 0; f < static_cast<int>(fields.size()); ++f)
            rt::bind(fields[f].name, [file, f] { return file->buf().value(f); });
    }
    for (rt::RecordFile* file : files_) {
        const auto& memos = file->decl().memos();
        for (int m = 0; m < static_cast<int>(memos.size()); ++m)
            rt::bind(memos[m].name, [file, m] { return rt::Value(file->buf().memoText(m)); });
    }
    // Set only after every file has been counted, so releaseFiles undoes UseFile only once it has
    // run.
    LOC.FilesInUse = 1;
    bindNames();
    setUpRecords();
    window_->open();
    LOC.WindowShown = 1;
    setUpWindow();
}

void Procedure::eventLoop() {
    while (window_->accept()) {
        // A halt raised while waiting is thrown here, before the event is handled.
        RethrowPendingHalt();
        standardEvent();
        bool consumed = takeEvent();
        int event = window_->event();
        // An unconsumed close request leaves the loop; run() then calls finish, which closes the
        // window.
        if (!consumed && (event == EVENT::CloseWindow || event == EVENT::CloseDown)) {
            // The window closes as the last step of FinishProcedure.
            window_->consume(true);
            return;
        }
        window_->consume(consumed);
    }
}

void Procedure::standardEvent() {
    switch (window_->event()) {
        case EVENT::OpenWindow:
            if (!LOC.FirstRefreshDone) {
                firstRefreshWindow();
                LOC.FirstRefreshDone = 1;
            }
            if (int first = firstControl()) window_->select(first);
            break;
        case EVENT::GainFocus:
            LOC.RefreshPending = 1;
            if (!LOC.FirstRefreshDone) {
                firstRefreshWindow();
                LOC.FirstRefreshDone = 1;
            } else {
                refreshWindow();
            }
            break;
        case EVENT::Rejected: {
            // Field 0 means no control is named, so there is nothing to explain or select.
            if (window_->field() == 0) break;
            std::string why =
                refusalOf(window_->field(), window_->propText(window_->field(), PROP::Text));
            const std::string windowWhy = window_->takeRefusal(window_->field());
            // The procedure's message wins; the window's refusal is taken in either case, so it
            // does not linger.
            if (why.empty()) why = windowWhy;
            if (!why.empty())
                rt::message(why, "Entry Refused", ICON::Exclamation);
            else
                rt::beep();
            window_->display(window_->field());
            window_->select(window_->field());
            break;
        }
        default:
            break;
    }
}

void Procedure::SyncWindow() {
    // Nothing is redisplayed while accept-all is active, and the refresh stays pending.
    if (window_->acceptAllActive()) return;
    window_->display();
    LOC.RefreshPending = 0;
}

void Procedure::FirstSyncWindow() {
    SyncWindow();
}

void Procedure::FinishProcedure() {
    finish();
    throw Ended{this};
}

void Procedure::releaseFiles() {
    if (!LOC.FilesInUse) return;
    LOC.FilesInUse = 0;
    for (rt::RecordFile* file : files_)
        ReleaseFile(*file);
}

void Procedure::finish() {
    if (finished_) return;
    finished_ = true;
    releaseFiles();
    finishing();
    // A response of 0 is reported as RESP::Cancelled.
    GLO::Response = LOC.Response != 0 ? LOC.Response : RESP::Cancelled;
    bindScope_->close();
    window_->close();
}

void Procedure::Call(const std::function<void()>& procedure, std::optional<long> request,
                     Redisplay redisplay) {
    if (request) GLO::Request = *request;
    procedure();
    // LOC.Request is set back to the request this procedure entered with, whatever the called
    // procedure did meanwhile.
    LOC.Request = LOC.EntryRequest;
    // The window is redisplayed only if it is still open, since the called procedure may have
    // ended this one's window.
    if (redisplay == Redisplay::Yes && window_->isOpen()) SyncWindow();
}
