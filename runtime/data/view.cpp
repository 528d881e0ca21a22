/*
 * Walks one record file through a cursor of its own, reading records into the file's shared buffer
 * and, where a filter is set, passing over those it rejects. open compiles the filter text, makes
 * the cursor from the file's current sequence and adds it to the instance's list of cursors; close
 * takes it out again, and the destructor closes. read is the common path of next, nextFields and
 * previous; skip moves the cursor but puts the buffer back afterwards; nextListed may fill one
 * field from a FieldSnapshot instead of reading the row.
 */
#include "runtime/data/view.h"

#include <cstring>

#include "runtime/data/cursor.h"
#include "runtime/data/errors.h"
#include "runtime/data/field_snapshot.h"
#include "runtime/data/file_instance.h"
#include "runtime/eval/bind_scope.h"
#include "runtime/eval/filter.h"

namespace rt {

View::View(RecordFile& file) : file_(&file) {}

View::~View() {
    close();
}

int View::notOpen() {
    return detail::setError(FileError::FileNotOpen, file_->name());
}

// The access argument is ignored. If the filter does not compile, nothing is set up and the view
// stays closed.
int View::open(int /*access*/) {
    detail::clearError();
    detail::FileInstance& f = file_->instance();
    if (cursor_) return f.fail(FileError::FileAlreadyOpen);
    if (!f.isOpen()) return f.fail(FileError::FileNotOpen);
    FilterResult compiled = Filter::compile(filterText_);
    if (!compiled.ok()) {
        return detail::setError(FileError::InvalidFilter, f.name, 0, compiled.error.describe());
    }
    filter_ = std::make_unique<Filter>(std::move(*compiled.filter));
    instance_ = &f;
    cursor_ = std::make_unique<detail::Cursor>(f);
    // The cursor starts from the file's sequence as it stands now, so the view reads in that order
    // and from that place.
    cursor_->copyFrom(f.sequence);
    passed_ = 0;
    f.cursors.push_back(cursor_.get());
    return 0;
}

int View::close() {
    if (!cursor_) return 0;
    auto& cursors = instance_->cursors;
    // Every copy of this cursor's pointer is removed from the instance's list.
    std::erase(cursors, cursor_.get());
    cursor_.reset();
    filter_.reset();
    instance_ = nullptr;
    return 0;
}

// Without a filter, `load` and `fieldsOnly` go straight to the cursor. With a filter, every
// candidate is loaded whole, because the filter reads the buffer; `fieldsOnly` is dropped. The
// lambda counts each candidate before judging it, so rejected records count in recordsPassed too.
int View::read(bool forward, bool load, bool fieldsOnly) {
    detail::clearError();
    if (!cursor_) return notOpen();
    detail::FileInstance& f = *instance_;
    if (filter_->isEmpty()) {
        const int code = cursor_->read(forward, load, {}, fieldsOnly);
        if (code == 0) ++passed_;
        return code;
    }
    // Judging a record needs it in the buffer; a read that finds none leaves the buffer as
    // it was. The copy goes into storage kept from read to read.
    if (!saved_)
        saved_ = std::make_unique<RecordBuffer>(f.buffer);
    else
        *saved_ = f.buffer;
    int code = cursor_->read(forward, true, [this] {
        ++passed_;
        return filter_->matches();
    });
    // Rejected candidates overwrote the buffer. If three records are rejected and then the end is
    // reached, the buffer would otherwise hold the third rejected record; it gets the pre-read
    // copy back instead.
    if (code) f.buffer = *saved_;
    return code;
}

// True also when the view is closed (no filter) or the filter is empty.
bool View::matches() const {
    return !filter_ || filter_->isEmpty() || filter_->matches();
}

int View::next() {
    return read(true, true);
}

int View::nextFields() {
    // A filter may name memos: read() takes a filtered view's records whole all the same.
    return read(true, true, true);
}

// It falls back to nextFields on a closed view (which then reports not open), an unusable
// snapshot, a filter, or a snapshot taken from another instance.
int View::nextListed(FieldSnapshot& snapshot) {
    if (!cursor_ || !snapshot.usable() || !filter_->isEmpty() || snapshot.instance_ != instance_)
        return nextFields();
    detail::clearError();
    detail::FileInstance& f = *instance_;
    if (const int code = cursor_->readKey()) return code;
    // The key's statement holds the read open: a write since the snapshot shows here.
    if (detail::changeStampOf(f.db) != snapshot.stamp_) snapshot.giveUp();
    const std::int64_t id = cursor_->lastId();
    const char* const listed = snapshot.usable() ? snapshot.find(id) : nullptr;
    int code = 0;
    // A listed entry is 8 bytes of version followed by `size_` bytes of the field. With offset_ 12
    // and size_ 4, entry bytes 8 to 11 land in image bytes 12 to 15.
    if (listed) {
        // The buffer as CLEAR leaves it, but for the snapshot's field.
        std::span<char> image = f.buffer.image();
        snapshot.blank_.copy(image.data(), image.size());
        for (std::string& memo : f.buffer.memos())
            memo.clear();
        for (std::string& blob : f.buffer.blobs())
            blob.clear();
        std::int64_t version;
        std::memcpy(&version, listed, sizeof version);
        std::memcpy(image.data() + snapshot.offset_, listed + sizeof version,
                    static_cast<std::size_t>(snapshot.size_));
        f.currentId = id;
        f.currentVersion = version;
        // Marks the record as not whole, which is why it cannot be written back.
        f.memosLeftOut = true;
    } else {
        code = f.readById(id);
    }
    if (code != 0) {
        cursor_->suspend();
        return code;
    }
    cursor_->endRead();
    ++passed_;
    return 0;
}

int View::previous() {
    return read(false, true);
}

// Walks |count| records, backwards when count is negative, and stops at the first nonzero code. A
// count of 0 reads nothing and returns 0. It does not add to recordsPassed. Id, version and the
// memos flag are saved together with the buffer.
int View::skip(long count) {
    detail::clearError();
    if (!cursor_) return notOpen();
    detail::FileInstance& f = *instance_;
    RecordBuffer before = f.buffer;
    std::int64_t id = f.currentId, version = f.currentVersion;
    const bool memosLeftOut = f.memosLeftOut;
    int code = 0;
    for (long i = 0; i < (count < 0 ? -count : count) && !code; ++i) {
        code = filter_->isEmpty()
                   ? cursor_->read(count > 0, false)
                   : cursor_->read(count > 0, true, [this] { return filter_->matches(); });
    }
    f.buffer = before;
    f.currentId = id;
    f.currentVersion = version;
    f.memosLeftOut = memosLeftOut;
    return code;
}

int View::reset(std::string_view position) {
    detail::clearError();
    if (!cursor_) return notOpen();
    int order;
    std::int64_t id;
    std::string key;
    // A position that does not parse leaves the cursor where it was.
    if (int code = instance_->parsePosition(position, order, id, key)) return code;
    cursor_->setAt(order, key, key, true);
    return 0;
}

std::string View::position() {
    if (!cursor_) return {};
    detail::FileInstance& f = *instance_;
    int order = cursor_->order();
    // When the buffer holds the record the cursor last read, the cursor's key is used as is;
    // otherwise the key is looked up by id, and record order (negative) needs none.
    if (f.currentId != 0 && f.currentId == cursor_->lastId())
        return f.positionOf(order, f.currentId, cursor_->lastKey());
    return f.positionOf(order, f.currentId,
                        order < 0 ? std::string() : f.keyOf(order, f.currentId));
}

int View::reget(std::string_view position) {
    if (!cursor_) {
        detail::clearError();
        return notOpen();
    }
    return file_->reget(position);
}

void bindFields(RecordFile& file) {
    const FileDecl& decl = file.decl();
    for (int i = 0; i < static_cast<int>(decl.fields().size()); ++i) {
        // The lambdas hold the file by reference and the index, so the file must outlive these
        // bindings.
        rt::bind(decl.fields()[i].name, [&file, i] { return file.buf().value(i); });
    }
    for (int m = 0; m < static_cast<int>(decl.memos().size()); ++m) {
        rt::bind(decl.memos()[m].name, [&file, m] { return Value(file.buf().memoText(m)); });
    }
}

}  // namespace rt
