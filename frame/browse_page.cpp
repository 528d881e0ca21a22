// The list engine's paging: the page queue filled through the view, refills, locates, the
// scroll events and the scroll stops.
#include <algorithm>
#include <cmath>

#include "frame/browse_engine.h"
#include "frame/codes.h"
#include "frame/file_hooks.h"
#include "frame/open_data_file.h"
#include "frame/scroll_stops.h"
#include "frame/tagging.h"
#include "frame/warnings.h"
#include "runtime/data/errors.h"
#include "runtime/data/read_batch.h"
#include "runtime/text/fixed_text.h"
#include "runtime/ui/dialogs.h"

namespace {

// The two strings sent to the file to switch its quick scanning on and off around runs of reads;
// each routine here that sends the first also sends the second before it returns.
constexpr const char* kQuickScanOn = "QUICKSCAN=on";
constexpr const char* kQuickScanOff = "QUICKSCAN=off";

}  // namespace

// Never less than 1, so a list with no visible rows still pages one row at a time, and visible() -
// 1 in refillPage is never negative.
int BrowseProcedure::visible() {
    return std::max(1, window().visibleRows(sheet_.list));
}

// Builds a page row from the record now in the file buffer: the sheet's column values in sheet
// order, then the tag mark and optional icon value, then whatever extraColumns appends.
// RecordFromRow relies on the first columns.size() fields being the sheet columns in that order.
BrowseProcedure::Row BrowseProcedure::rowFromRecord() {
    Row row;
    // Room for the list's own columns too, as wide as the widest row so far.
    row.fields.reserve(std::max(sheet_.columns.size() + 2, rowWidth_));
    const rt::RecordBuffer& buffer = file().buf();
    for (int field : sheet_.columns)
        row.fields.push_back(buffer.value(field));
    // Kept so that KeepRowVersion can later tell the file which version of this record to expect.
    row.version = file().version();
    if (sheet_.tagging.table) {
        const bool mark = tagged();
        row.fields.emplace_back(std::string(mark ? "X" : " "));
        if (sheet_.tagging.iconColumn) row.fields.emplace_back(rt::Decimal(mark ? 1 : 0));
    }
    extraColumns(row.fields);
    // rowWidth_ only grows; it sizes the reserve of every later row.
    rowWidth_ = std::max(rowWidth_, row.fields.size());
    row.position = view_->position();
    return row;
}

// Setting failed_ stops FillRows, refillPage, LocateRecord and ComputeScrollStops from reading any
// further before the window closes.
void BrowseProcedure::readFailure() {
    failed_ = true;
    const int code = rt::errorCode();
    ShowWarningText(WARN::RecordRetrievalError,
                    sheet_.displayName.empty() ? DisplayName(file()) : sheet_.displayName);
    if (code == rt::FileError::KeysMustBeRebuilt) {
        // Damaged keys stay damaged until rebuilt: the list offers it before it closes.
        view_->close();
        OfferKeyRebuild(file());
    }
    PostCloseWindow();
}

void BrowseProcedure::viewError() {
    ShowWarningPlain(WARN::ViewOpenError);
}

// Reads up to `count` rows from the page's edge in one direction; answers the rows the data
// did not have.
int BrowseProcedure::FillRows(int count, bool forward, bool fromEdge) {
    // After a read failure nothing more is read, and the whole count is answered as missing.
    if (failed_) return count;
    // The rows of a fill are one run of reads: one read transaction, not one per record.
    rt::ReadBatch reads(file());
    TagReads marks(sheet_.tagging.table);
    // Quick scan is switched only for multi-row fills; a one-row scroll reads without it.
    const bool quick = sheet_.quickScanFills && count > 1;
    if (quick) file().send(kQuickScanOn);
    bool skipFirst = false;
    std::string edge;
    // The view is reset at the page's last row going forward or its first row going backward, so
    // reading continues past the page. The first read may return that edge row itself, and
    // skipFirst drops it. Without rows or with fromEdge false, reading goes on from wherever the
    // view stands.
    if (!rows_.empty() && fromEdge) {
        edge = forward ? rows_.back().position : rows_.front().position;
        view_->reset(edge);
        skipFirst = true;
    }
    const int page = visible();
    while (count > 0) {
        int code = forward ? view_->next() : view_->previous();
        // Running out of records ends the fill normally, with the rest of count answered as
        // missing. Any other nonzero code is a failure, and quick scan is switched off before
        // readFailure.
        if (code == rt::FileError::RecordNotAvailable) break;
        if (code != 0) {
            if (quick) file().send(kQuickScanOff);
            readFailure();
            return count;
        }
        if (skipFirst) {
            skipFirst = false;
            if (view_->position() == edge) continue;
        }
        // Records that takes() rejects are skipped and do not count toward count.
        if (!takes()) continue;
        // The page holds at most visible() rows, so a row added at one end pushes one out of the
        // other. With 10 visible rows on a full page, FillRows(3, true) drops the first three rows
        // and appends three.
        if (static_cast<int>(rows_.size()) >= page) {
            if (forward) {
                rows_.erase(rows_.begin());
            } else {
                rows_.pop_back();
            }
        }
        if (forward)
            rows_.push_back(rowFromRecord());
        else
            rows_.insert(rows_.begin(), rowFromRecord());
        --count;
    }
    if (quick) file().send(kQuickScanOff);
    return count;
}

// OPEN of the view; when it fails (a filter that does not compile), the warning says that
// the filter is ignored, and so it is: the view opens without it.
void BrowseProcedure::openView() {
    if (view_->open() == 0) return;
    viewError();
    // A retry happens only when there was a filter to drop. The flag is kept per order, so
    // filterOf answers no filter for this order from then on. order_ is 1-based, and 0 records
    // nothing.
    if (!view_->filter().empty()) {
        if (order_ >= 1) orders_[order_ - 1].filterIgnored = true;
        view_->setFilter({});
        view_->open();
    }
}

const std::string& BrowseProcedure::filterOf(const BrowseOrder& o) const {
    // The result is a reference, so the empty answer must be a static that outlives the call. Note
    // that the flag tested is the current order's, not o's.
    static const std::string none;
    return order_ >= 1 && orders_[order_ - 1].filterIgnored ? none : o.filter;
}

void BrowseProcedure::ResetView() {
    view_->close();
    const BrowseOrder& o = order();
    // A negative key means the order has no key, and the file is set without one. A failed set
    // only warns; the view is still opened.
    int code = o.key >= 0 ? file().set(o.key) : file().set();
    view_->setFilter(filterOf(o));
    if (code != 0) viewError();
    openView();
}

void BrowseProcedure::setHighlight(int row) {
    // current_ is 1-based; 0 means that no row is highlighted.
    current_ = row;
    window().setProp(sheet_.list, PROP::SelectedRow, current_);
}

void BrowseProcedure::enableRowControls(bool on) {
    auto enable = [&](int control) {
        // A control id of 0 means the sheet has no such control. Passing false disables each
        // control by setting Disable to 1.
        if (control) window().setProp(control, PROP::Disable, on ? 0 : 1);
    };
    enable(sheet_.buttons.change);
    enable(sheet_.buttons.remove);
    enable(sheet_.buttons.copy);
    for (int c : sheet_.rowControls)
        enable(c);
    for (const BrowseOrder& o : sheet_.orders)
        if (o.locator == LocatorKind::Entry) enable(o.entryControl);
}

void BrowseProcedure::RefreshPage(Refill mode) {
    refillPage(mode, false);
}

// `probeRead`: the located record was just read through the view and the page starts with
// it, so the fill goes on from there without seeking it again.
void BrowseProcedure::refillPage(Refill mode, bool probeRead) {
    if (failed_) return;
    TagReads marks(sheet_.tagging.table);
    rt::setCursor(CURSOR::Wait);
    std::string keep;
    // AroundRecord keeps the record the view stands on now and seeks it again unless it was just
    // read. Otherwise, with a page, the highlighted row is kept and the fill restarts at the
    // page's first row. With no page, the view restarts at the order's start and nothing is kept.
    if (mode == Refill::AroundRecord) {
        keep = view_->position();
        if (!probeRead) view_->reset(keep);
    } else if (!rows_.empty()) {
        // An out-of-range highlight keeps the last row: current_ 0 with 8 rows keeps row 8.
        const int row = current_ >= 1 && current_ <= rowCount() ? current_ : rowCount();
        keep = rows_[row - 1].position;
        view_->reset(rows_.front().position);
    } else {
        ResetView();
    }
    rows_.clear();
    current_ = 0;
    // LastPage fills backward from the end; every other mode fills forward.
    const bool forward = mode != Refill::LastPage;
    int missing;
    if (probeRead) {
        rows_.push_back(rowFromRecord());
        // The probe record is already in the buffer, so it becomes row 1 and one row fewer is
        // read. A fill without fromEdge reads on from just after it.
        missing = FillRows(visible() - 1, true, /*fromEdge=*/false);
    } else {
        missing = FillRows(visible(), forward);
    }
    // A short fill around a kept record is topped up from the other side. With 10 visible rows and
    // only 3 records from the kept one onward, 7 are missing and are asked for in the opposite
    // direction.
    if (!keep.empty() && missing > 0 && !failed_) {
        if (rows_.empty()) ResetView();
        FillRows(missing, !forward);
    }
    if (!rows_.empty()) {
        int row = 0;
        // The kept row is found again by position. When it is no longer on the page, the last row
        // is highlighted instead.
        if (!keep.empty()) {
            for (int i = 0; i < rowCount() && row == 0; ++i)
                if (rows_[i].position == keep) row = i + 1;
            if (row == 0) row = rowCount();
        } else {
            row = mode == Refill::LastPage ? rowCount() : 1;
        }
        setHighlight(row);
        RecordFromRow(row);
        enableRowControls(true);
    } else {
        // On an empty page the buffer is cleared and the row controls are disabled, so nothing
        // acts on a stale record.
        file().clear();
        setHighlight(0);
        enableRowControls(false);
    }
    rt::setCursor(CURSOR::Normal);
}

void BrowseProcedure::LocateRecord(Locate mode) {
    if (failed_) return;
    view_->close();
    const BrowseOrder& o = order();
    int code = 0;
    // ExactRecord seeks the record now in the file, by its key position or, for a keyless order,
    // by its record position. The other mode seeks by the key value in the buffer, or simply
    // starts a keyless order.
    if (o.key >= 0) {
        if (mode == Locate::ExactRecord)
            code = file().reset(file().position(o.key));
        else
            code = file().setFromBuffer(o.key);
    } else if (mode == Locate::ExactRecord) {
        code = file().set();
        if (code == 0) code = file().reset(file().position());
    } else {
        code = file().set();
    }
    view_->setFilter(filterOf(o));
    if (code != 0) viewError();
    openView();
    rows_.clear();
    current_ = 0;
    // The probe and the page fill after it are one run of sequential reads.
    rt::ReadBatch reads(file());
    TagReads marks(sheet_.tagging.table);
    const bool quick = sheet_.quickScanFills && visible() > 1;
    if (quick) file().send(kQuickScanOn);
    // A probe: is there a record at or after the place?
    int probe = 0;
    // The probe reads forward until takes() accepts a record or a read returns nonzero.
    for (;;) {
        probe = view_->next();
        if (probe != 0 || takes()) break;
    }
    if (probe != 0 && probe != rt::FileError::RecordNotAvailable) {
        if (quick) file().send(kQuickScanOff);
        readFailure();
        return;
    }
    // A found record becomes the first row and the highlighted one. With nothing at or after the
    // place, the last page is shown.
    if (probe == 0)
        refillPage(Refill::AroundRecord, /*probeRead=*/true);
    else
        refillPage(Refill::LastPage, false);
    if (quick) file().send(kQuickScanOff);
    PostNewSelection();
}

void BrowseProcedure::ReadHighlightedRecord() {
    if (rows_.empty() || !view_->isOpen()) return;
    int selected = static_cast<int>(window().prop(sheet_.list, PROP::SelectedRow));
    // The list's own selection wins when it is in range; otherwise the current_ already held is
    // used.
    if (selected >= 1 && selected <= rowCount()) current_ = selected;
    if (current_ < 1 || current_ > rowCount()) return;
    view_->watch();
    view_->reget(rows_[current_ - 1].position);
}

void BrowseProcedure::KeepRowVersion() {
    if (current_ < 1 || current_ > rowCount() || file().pointer() == 0) return;
    // A version of 0 means none was recorded, and nothing is expected.
    if (rows_[current_ - 1].version != 0) file().expectVersion(rows_[current_ - 1].version);
}

void BrowseProcedure::RecordFromRow(int row) {
    if (row < 1 || row > rowCount()) return;
    const Row& r = rows_[row - 1];
    // Only the sheet columns go back into the buffer; the full record comes from
    // ReadHighlightedRecord.
    for (std::size_t i = 0; i < sheet_.columns.size(); ++i)
        file().buf().setValue(sheet_.columns[i], r.fields[i]);
}

void BrowseProcedure::UpdateRowInPlace(int row) {
    if (row < 1 || row > rowCount()) return;
    std::string position = rows_[row - 1].position;
    rows_[row - 1] = rowFromRecord();
    // The rebuilt row keeps its old position, so it still finds the same record again.
    rows_[row - 1].position = std::move(position);
    window().display(sheet_.list);
}

void BrowseProcedure::PostNewSelection() {
    // Once the flag is set, later calls post nothing while it stays set.
    if (newSelectionPosted_) return;
    newSelectionPosted_ = true;
    window().post(EVENT::NewSelection, sheet_.list);
}

// --- scrolling ---

void BrowseProcedure::plainThumb(bool backward, int missing) {
    // A page shorter than the list puts the thumb at 0. A scroll that ran short has met an end,
    // giving 0 going back and 100 going forward. Otherwise the thumb sits in the middle at 50.
    if (rowCount() < visible())
        thumb_ = 0;
    else if (missing > 0)
        thumb_ = backward ? 0 : 100;
    else
        thumb_ = 50;
}

void BrowseProcedure::scroll(int event) {
    if (rows_.empty()) return;
    int selected = static_cast<int>(window().prop(sheet_.list, PROP::SelectedRow));
    if (selected >= 1 && selected <= rowCount()) current_ = selected;
    int missing = 0;
    bool backward = false;
    switch (event) {
        case EVENT::ScrollUp:
            backward = true;
            // Inside the page only the highlight moves. On row 1, one earlier record is read
            // instead, and the highlight stays on row 1 of the shifted page.
            if (current_ > 1)
                --current_;
            else
                missing = FillRows(1, false);
            break;
        case EVENT::ScrollDown:
            if (current_ < rowCount())
                ++current_;
            else
                missing = FillRows(1, true);
            break;
        case EVENT::PageUp:
            backward = true;
            missing = FillRows(visible(), false);
            // With the highlight on row 5 and 6 rows missing, max(1, -1) gives row 1. With nothing
            // missing, the same screen row stays highlighted.
            current_ = std::max(1, current_ - missing);
            break;
        case EVENT::PageDown: {
            missing = FillRows(visible(), true);
            // With the highlight on row 5 of 10 and 6 rows missing, min(10, 11) gives row 10.
            current_ = std::min(rowCount(), current_ + missing);
            break;
        }
        case EVENT::ScrollTop:
        case EVENT::ScrollBottom:
            rows_.clear();
            ResetView();
            missing = FillRows(visible(), event == EVENT::ScrollTop);
            current_ = event == EVENT::ScrollTop ? 1 : rowCount();
            missing = 0;  // an end reached this way leaves the plain thumb in the middle
            break;
        default:
            return;
    }
    if (failed_) return;
    if (rows_.empty()) current_ = 0;
    // Keeps current_ within 1..rowCount(), or at 0 when the page is empty.
    current_ = std::clamp(current_, rows_.empty() ? 0 : 1, rowCount());
    setHighlight(current_);
    PostNewSelection();
    clearLocator();
    // Orders with scroll stops get their thumb from thumbDrag and thumbFromStops instead.
    if (order().stops == StopKind::None) plainThumb(backward, missing);
}

void BrowseProcedure::DragThumb(int position) {
    window().setProp(sheet_.list, PROP::VerticalThumb, position);
    thumbDrag();
}

void BrowseProcedure::thumbDrag() {
    const int at = static_cast<int>(window().prop(sheet_.list, PROP::VerticalThumb));
    // A thumb at 1 or below becomes a top event, and one at 100 or above a bottom event. Positions
    // 2..99 pick stops[1]..stops[98].
    if (at <= 1) {
        window().post(EVENT::ScrollTop, sheet_.list);
        return;
    }
    if (at >= 100) {
        window().post(EVENT::ScrollBottom, sheet_.list);
        return;
    }
    const BrowseOrder& o = order();
    // Relies on order_ being 1 or more here.
    OrderState& s = orders_[order_ - 1];
    // Nothing happens until all 100 stops have been computed.
    if (o.stops == StopKind::None || s.stops.size() < 100) return;
    const int field = keyField(o);
    if (field < 0) return;
    const rt::Value& stop = s.stops[at - 1];
    // Text stops are written as text; other stops are written as values.
    if (stop.isText())
        file().buf().setText(field, stop.text());
    else
        file().buf().setValue(field, stop);
    LocateRecord(Locate::ByKeyValue);
    thumb_ = at;
}

// --- scroll stops ---

void BrowseProcedure::ComputeScrollStops() {
    if (order_ < 1 || failed_) return;
    const BrowseOrder& o = order();
    const int field = keyField(o);
    if (o.stops == StopKind::None || field < 0) return;
    if (sheet_.quickScanStops) file().send(kQuickScanOn);
    TagReads marks(sheet_.tagging.table);  // show-tagged-only reads a mark per record
    // Resets the view and reads from the chosen end, skipping records takes() rejects. It takes
    // the key field of the first record accepted.
    auto readEnd = [&](bool last, rt::Value& value) {
        ResetView();
        int code;
        do {
            code = last ? view_->previous() : view_->next();
        } while (code == 0 && !takes());
        if (code == 0) value = file().buf().value(field);
        return code;
    };
    rt::Value high, low;
    int code = readEnd(true, high);
    if (code == 0) code = readEnd(false, low);
    // An empty list ends at RecordNotAvailable and leaves the stops as they were, without a
    // failure.
    if (code != 0) {
        if (sheet_.quickScanStops) file().send(kQuickScanOff);
        if (code != rt::FileError::RecordNotAvailable) readFailure();
        return;
    }
    OrderState& s = orders_[order_ - 1];
    if (sheet_.quickScanStops) file().send(kQuickScanOff);
    // The stops follow from the ends alone: unchanged ends keep the stops made for them.
    if (s.stops.size() == 100 && s.stopsLow == low && s.stopsHigh == high) return;
    s.stops.clear();
    s.stopsLow = low;
    s.stopsHigh = high;
    const rt::FieldDecl& decl = file().decl().fields()[field];
    if (o.stops == StopKind::Text) {
        InitStringScrollStops(low.asText(), high.asText(), decl.size, o.stopClasses, 0);
        for (int i = 0; i < 100; ++i) {
            std::string stop = NextStringScrollStop();
            // Each text stop is padded with blanks, or cut, to the key field's size.
            stop.resize(decl.size, ' ');
            s.stops.emplace_back(std::move(stop));
        }
    } else {
        InitRealScrollStops(low.asNumber().toDouble(), high.asNumber().toDouble());
        rt::RecordBuffer scratch(file().decl());
        // Whole-number key fields get stops truncated toward zero, so 12.9 gives 12 and -12.9
        // gives -12. The scratch buffer gives each stop the field's own type.
        const bool whole = decl.type != rt::FieldType::Real &&
                           decl.type != rt::FieldType::Decimal &&
                           decl.type != rt::FieldType::PDecimal;
        for (int i = 0; i < 100; ++i) {
            double v = NextRealScrollStop();
            if (whole)
                scratch.setInteger(field, static_cast<long long>(std::trunc(v)));
            else
                scratch.setReal(field, v);
            s.stops.push_back(scratch.value(field));
        }
    }
}

void BrowseProcedure::thumbFromStops() {
    const BrowseOrder& o = order();
    const OrderState& s = orders_[order_ - 1];
    const int field = keyField(o);
    if (o.stops == StopKind::None || s.stops.size() < 100 || field < 0) return;
    const rt::Value value = file().buf().value(field);
    int k = 0;
    // The thumb is the 1-based index of the first stop at or above the buffer's key value, with
    // text compared in upper case. A value between stops 36 and 37 gives 37. A value above all
    // stops gives 100, and the first stop gives 0.
    for (int i = 0; i < 100 && k == 0; ++i) {
        const rt::Value& stop = s.stops[i];
        bool atOrAbove =
            stop.isText() ? rt::compareText(rt::upper(stop.text()), rt::upper(value.asText())) >= 0
                          : stop.number() >= value.asNumber();
        if (atOrAbove) k = i + 1;
    }
    thumb_ = k == 0 ? 100 : (k == 1 ? 0 : k);
}
