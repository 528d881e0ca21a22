// "Choose Fields for Export..." (ExportMAIL, ExportCHECKS): the user picks fields into an
// ordered list, may change their pictures and ask for a header line; "&OK" asks for the file
// and writes the header line and one line per record.
#include <algorithm>
#include <string>
#include <vector>

#include "data_exchange/csv_file.h"
#include "data_exchange/csv_format.h"
#include "data_exchange/data_exchange_procedures.h"
#include "data_exchange/export_chooser_window.h"
#include "data_exchange/export_pass.h"
#include "data_exchange/list_keys.h"
#include "frame/procedure.h"
#include "frame/procedure_registry.h"
#include "frame/tagging.h"
#include "records/checks.h"
#include "records/mail.h"
#include "records/tag_file.h"
#include "runtime/text/file_names.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/row_source.h"

namespace {

namespace C = windows::export_chooser::ExportChooserControl;

// One row of either list: the field's name, the picture its value is written through, and whether
// the row is marked. add() copies whole entries from the first list to the second, mark included.
struct Entry {
    bool mark = false;
    std::string field;
    std::string picture;
};

// The rows of one of the two lists with their marks and the anchor of a Shift range.
struct MarkedList {
    // In row order: window row r is entries[r - 1].
    std::vector<Entry> entries;
    // The row a range of marks starts from. It is 0 until a row was clicked or toggled; until then
    // a range key marks just its own row.
    int anchor = 0;

    void clearMarks() {
        for (Entry& e : entries)
            e.mark = false;
    }
    // Marking by the key that accepted the list on `row`.
    bool mark(int row, int key) {
        // Rows are counted from 1. A row outside the list, such as row 1 of an empty list, marks
        // nothing and answers false, so markRow leaves the window untouched.
        if (row < 1 || row > static_cast<int>(entries.size())) return false;
        // The keys that mark the range between the anchor and the row, in either direction. With
        // anchor 3 and row 6, rows 3 to 6 end marked and every other row unmarked, and the anchor
        // stays at 3 for the next range.
        constexpr int shiftKeys[] = {0x101, 0x110, 0x126, 0x128, 0x121,
                                     0x122, 0x124, 0x123, 0x324, 0x323};
        if (key == KEY::LeftClick) {
            selectOnly(row);
        } else if (key == 0x201 || key == 0x211 || key == KEY::Space) {
            // These keys toggle one row without touching the other marks, and make that row the
            // anchor.
            anchor = row;
            entries[row - 1].mark = !entries[row - 1].mark;
        } else if (std::find(std::begin(shiftKeys), std::end(shiftKeys), key) !=
                   std::end(shiftKeys)) {
            if (anchor == 0) {
                selectOnly(row);
            } else {
                clearMarks();
                for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
                    entries[r - 1].mark = true;
            }
        } else {
            // Any other key is not a marking key: nothing changes and the caller does nothing
            // more.
            return false;
        }
        return true;
    }

  private:
    // Marks only this row, clearing every other mark, and makes it the anchor.
    void selectOnly(int row) {
        anchor = row;
        clearMarks();
        entries[row - 1].mark = true;
    }
};

// The text shown for a picture's kind: fixed words for text and number pictures, or the picture
// itself, unclipped, for a formatted one.
std::string kindText(const std::string& picture) {
    switch (csv::kindOfPicture(rt::clip(picture))) {
        case csv::ValueKind::Text:
            return "Alpha-numeric";
        case csv::ValueKind::Number:
            return "Numeric";
        case csv::ValueKind::Formatted:
            break;
    }
    return picture;
}

// What differs between the two exports, including the function that lists the file's exportable
// fields with the pictures they start with.
struct ChooserSetting {
    const char* module;
    rt::RecordFile* file;
    const char* displayName;
    long tagTable;
    const std::vector<ExportField>& (*fields)();
};

class ExportChooser : public Procedure {
  public:
    // The window is the module's chooser over the tag file and the exported file. Every field the
    // setting lists starts in the first list, unmarked, with its picture.
    explicit ExportChooser(const ChooserSetting& setting)
        : Procedure(windows::export_chooser::exportChooserWindow(setting.module),
                    {&TagFile, setting.file}),
          setting_(setting) {
        for (const ExportField& f : setting.fields())
            all_.entries.push_back({false, f.name, f.picture});
    }

  protected:
    // Binds the picture-kind text and the header check box to their LOC names; any other name
    // answers nullptr.
    rt::BindingPtr bindLocal(std::string_view name) override {
        if (name == "LOC:PictureKind") return rt::bindText("LOC:PictureKind", pictureKind_);
        if (name == "LOC:IncludeHeader") return rt::bindLong("LOC:IncludeHeader", includeHeader_);
        return nullptr;
    }

    void setUpRecords() override {
        // The answer stays Cancelled unless exportRecords finds every record written. Closing the
        // window, Cancel, a refused file, a failed or cancelled export all leave it Cancelled.
        LOC.Response = RESP::Cancelled;
        if (rt::keyCode() == KEY::RightClick) rt::clearKeyCode();
    }

    void setUpWindow() override {
        window().setRows(C::AllFields, rowsOf(all_));
        window().setRows(C::ExportFields, rowsOf(chosen_));
        window().setProp(C::AllFields, PROP::SelectedRow, 1);
        // Every key mark() handles is made an alert key on both lists, so that each reaches
        // takeEvent as an alert event.
        for (int list : {C::AllFields, C::ExportFields}) {
            for (int key :
                 {0x201, 0x211, 0x101, 0x110, 0x126, 0x128, 0x121, 0x122, 0x124, 0x123, 0x324,
                  0x323, static_cast<int>(KEY::Space), static_cast<int>(KEY::LeftClick)})
                window().addAlertKey(list, key);
            data_exchange::takeHomeAndEnd(window(), list);
        }
        // Counted once as the window opens and handed to the pass: with any tag in the table, only
        // tagged records are exported.
        tagsInUse_ = CountTags_(setting_.tagTable) > 0;
    }

    int firstControl() const override { return C::AllFields; }

    void refreshWindow() override {
        showPictureKind();
        SyncWindow();
    }

    // Order matters here. Highlight moves on either list are taken first, then marking keys and
    // clicks on the lists, then the highlight change of the second list, and only then the
    // buttons. Every event answers false.
    bool takeEvent() override {
        const int event = window().event();
        const int control = window().field();
        if (data_exchange::moveListHighlight(window(), event, C::AllFields) ||
            data_exchange::moveListHighlight(window(), event, C::ExportFields))
            return false;
        if ((event == EVENT::AlertKey || event == EVENT::Accepted) &&
            (control == C::AllFields || control == C::ExportFields)) {
            markRow(control, rt::keyCode());
            return false;
        }
        if (event == EVENT::NewSelection && control == C::ExportFields) {
            showPictureKind();
            return false;
        }
        if (event != EVENT::Accepted) return false;
        // The highlighted rows are read before each button runs. Add, Remove, the shifts and
        // Picture work from chosenRow_, not from the window.
        allRow_ = window().choice(C::AllFields);
        chosenRow_ = window().choice(C::ExportFields);
        switch (control) {
            case C::Add:
                add();
                break;
            case C::Remove:
                remove();
                break;
            case C::ShiftUp:
                move(-1);
                break;
            case C::ShiftDown:
                move(+1);
                break;
            case C::Picture:
                picture();
                break;
            case C::Ok:
                ok();
                break;
            case C::Cancel:
                PostCloseWindow();
                break;
            case C::Help:
                if (ProcedureEntry help = FindProcedure("HelpBrowse")) Call(help);
                break;
            default:
                break;
        }
        return false;
    }

  private:
    // The rows are read from the list, held by reference, each time the window asks, so the list
    // must outlive the window's rows. Column 0 shows an asterisk for a marked row; any other
    // column shows the field name.
    static rt::RowSourcePtr rowsOf(MarkedList& list) {
        return rt::rowsFrom(
            [&list] { return static_cast<int>(list.entries.size()); },
            [&list](int row, int field) {
                const Entry& e = list.entries.at(row - 1);
                return rt::Value(field == 0 ? std::string(e.mark ? "*" : "") : e.field);
            });
    }

    void markRow(int control, int key) {
        MarkedList& list = control == C::AllFields ? all_ : chosen_;
        int row = window().choice(control);
        // Shift with a moving key moves the highlight first, as the list would.
        int step = key == 0x126   ? -1
                   : key == 0x128 ? 1
                   : key == 0x121 ? -10
                   : key == 0x122 ? 10
                                  : 0;
        int count = static_cast<int>(list.entries.size());
        // These keys put the row at the first or the last before marking. A step is clamped into
        // the list: from row 4 of 5, a step of 10 gives row 5. With no rows, mark() refuses
        // whatever row results.
        if (key == 0x124 || key == 0x324) row = 1;
        if (key == 0x123 || key == 0x323) row = count;
        if (step != 0) row = std::clamp(row + step, 1, std::max(count, 1));
        if (!list.mark(row, key)) return;
        // Only a key that marked something moves the highlight there and refreshes the picture
        // kind.
        window().setProp(control, PROP::SelectedRow, row);
        window().select(control);
        if (control == C::ExportFields) showPictureKind();
        SyncWindow();
    }

    // After Add or Remove, the second list takes the focus at chosenRow_ (at least row 1) when it
    // has rows; otherwise the first list does.
    void focusAfterChange() {
        if (!chosen_.entries.empty()) {
            window().setProp(C::ExportFields, PROP::SelectedRow, std::max(chosenRow_, 1));
            window().select(C::ExportFields);
        } else {
            window().select(C::AllFields);
        }
        showPictureKind();
        SyncWindow();
    }

    void add() {
        // Each marked field of the first list goes to the end of the second, in the first list's
        // order. A field already chosen is not added twice but marked there instead. The first
        // list keeps its marks.
        for (const Entry& e : all_.entries) {
            if (!e.mark) continue;
            auto same = std::find_if(chosen_.entries.begin(), chosen_.entries.end(),
                                     [&](const Entry& c) { return c.field == e.field; });
            if (same != chosen_.entries.end()) {
                same->mark = true;
                continue;
            }
            chosen_.entries.push_back(e);
            // The first row added to an empty list becomes the current row, so focusAfterChange
            // highlights it.
            if (chosen_.entries.size() == 1) chosenRow_ = 1;
        }
        focusAfterChange();
    }

    void remove() {
        int row = 1;
        // Walked from the last row, so an erase never shifts a row still to be visited. chosenRow_
        // drops by one for each removed row at or above it. Example: rows 1 to 5, row 4 current,
        // rows 2 and 4 marked; three rows remain, and row 2, the old row 3, is current.
        for (int n = static_cast<int>(chosen_.entries.size()); n >= 1; --n) {
            if (!chosen_.entries[n - 1].mark) continue;
            chosen_.entries.erase(chosen_.entries.begin() + (n - 1));
            if (n <= chosenRow_) --chosenRow_;
        }
        (void)row;
        // An emptied list gives 0; a removed first row, which left 0, is raised back to 1.
        chosenRow_ = std::clamp(chosenRow_, chosen_.entries.empty() ? 0 : 1,
                                static_cast<int>(chosen_.entries.size()));
        focusAfterChange();
    }

    // The current row trades places with its neighbour, with its mark and picture, and the
    // highlight follows it. At either end nothing moves, but the second list still takes the
    // focus.
    void move(int step) {
        int count = static_cast<int>(chosen_.entries.size());
        int target = chosenRow_ + step;
        if (chosenRow_ >= 1 && target >= 1 && target <= count) {
            std::swap(chosen_.entries[chosenRow_ - 1], chosen_.entries[target - 1]);
            chosenRow_ = target;
            window().setProp(C::ExportFields, PROP::SelectedRow, chosenRow_);
        }
        window().select(C::ExportFields);
        SyncWindow();
    }

    void picture() {
        if (chosenRow_ >= 1 && chosenRow_ <= static_cast<int>(chosen_.entries.size())) {
            // A blank answer keeps the old picture; any other answer is stored clipped.
            std::string typed = EnterPicture(chosen_.entries[chosenRow_ - 1].picture);
            if (!rt::clip(typed).empty()) {
                chosen_.entries[chosenRow_ - 1].picture = std::string(rt::clip(typed));
                showPictureKind();
            }
            window().select(C::ExportFields);
        } else if (!chosen_.entries.empty()) {
            window().setProp(C::ExportFields, PROP::SelectedRow, 1);
            window().select(C::ExportFields);
        } else {
            window().select(C::AllFields);
        }
        SyncWindow();
    }

    void showPictureKind() {
        // Reads the window's highlighted row, not chosenRow_. When no row is highlighted or the
        // list is empty, the last text shown stays.
        int row = window().choice(C::ExportFields);
        if (chosen_.entries.empty() || row < 1 || row > static_cast<int>(chosen_.entries.size()))
            return;
        pictureKind_ = kindText(chosen_.entries[row - 1].picture);
        window().display(C::PictureKind);
    }

    void ok() {
        if (chosen_.entries.empty()) {
            rt::message("You must select one or more fields to export.",
                        "No Fields Selected for Export!", ICON::Asterisk);
            window().select(C::AllFields);
            return;
        }
        exportRecords();
        // The window closes after any export attempt: written, dropped, or stopped at the file
        // dialog.
        PostCloseWindow();
    }

    void exportRecords() {
        // A file dialog that opened nothing ends here, with nothing written and no message.
        if (!OpenExportFile("")) return;
        if (includeHeader_ != 0) {
            // The header line spells each chosen field's name through the picture "@s50" as header
            // fields. If its write is abandoned, the file is dropped before any record is read.
            ClearExportLine();
            for (const Entry& e : chosen_.entries)
                AppendExportField(rt::Value(e.field), "@s50", true);
            if (!WriteExportLine()) {
                DiscardExportFile();
                notWritten();
                return;
            }
        }
        ExportJob job;
        job.module = setting_.module;
        job.file = setting_.file;
        job.displayName = setting_.displayName;
        job.tagTable = setting_.tagTable;
        job.tagsInUse = tagsInUse_;
        for (const Entry& e : chosen_.entries)
            job.fields.push_back({e.field, e.picture});
        const ExportEnd end = RunExportPass(job);
        // A failed read or write leaves the lines incomplete: they are dropped and the file
        // of that name stays as it was. A cancel keeps the lines written.
        if (end.failed) {
            DiscardExportFile();
            notWritten();
        } else if (!CloseExportFile()) {
            notWritten();
        } else if (end.completed) {
            // Only here does the answer become Completed. A cancelled pass keeps its lines in the
            // file but still answers Cancelled.
            LOC.Response = RESP::Completed;
        } else {
            notCompleted(end.lines);
        }
    }

    // The export was cancelled: the lines written stay in the file.
    static void notCompleted(long lines) {
        // Counts data lines only, never the header. One line reads "1 record was"; 0 or 2 read
        // "records were".
        rt::message("The export was not completed. " + std::to_string(lines) +
                        (lines == 1 ? " record was" : " records were") + " written to the file.",
                    "Export Not Completed", ICON::Exclamation);
    }

    // The export failed: nothing of it was kept.
    static void notWritten() {
        rt::message("The export was not completed. Nothing was written: " +
                        rt::shownFileName(ImportExportFile().name()) + " is as it was before.",
                    "Export Not Completed", ICON::Exclamation);
    }

    // Refers to one of the two settings at the end of the file, which last as long as the program.
    const ChooserSetting& setting_;
    MarkedList all_;
    MarkedList chosen_;
    std::string pictureKind_;
    // The header check box, bound as a long; any nonzero value writes the header line.
    long includeHeader_ = 0;
    int allRow_ = 0;
    // The current row of the second list as the buttons use it; 0 when that list is empty.
    int chosenRow_ = 0;
    bool tagsInUse_ = false;
};

// ExportMAIL exports the mail file under tag table Contacts and ExportCHECKS the checks file under
// CheckRegister, each with its own field list.
const ChooserSetting contactSetting{"Tovik041", &records::mailFile(), "MAIL", TAG::Contacts,
                                    &contactExportFields};
const ChooserSetting checkSetting{"Tovik044", &records::checksFile(), "Checks", TAG::CheckRegister,
                                  &checkExportFields};

}  // namespace

void ExportMAIL() {
    ExportChooser(contactSetting).run();
}

void ExportCHECKS() {
    ExportChooser(checkSetting).run();
}
