#pragma once
// A view over one record file: it reads in the order that the file was SET to when the view
// was opened (a key, or record order), from that place, and passes only the records that its
// filter (PROP:Filter, compiled against the caller's BIND names at OPEN) lets through. Records
// go into the file's buffer. A view keeps its own place, so the file can be read and written
// in between; a record deleted or rewritten during the walk does not make the walk lose its
// place or meet a record twice.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/data/record_file.h"

namespace rt {

namespace detail {
class Cursor;
}
class FieldSnapshot;

class View {
  public:
    explicit View(RecordFile& file);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    RecordFile& file() { return *file_; }

    void setFilter(std::string text) { filterText_ = std::move(text); }
    const std::string& filter() const { return filterText_; }

    int open(int access = ACCESS::ReadWriteDenyWrite);
    int close();
    bool isOpen() const { return cursor_ != nullptr; }

    int next();
    // The next record's fields alone, its memos and BLOBs left empty (a walk that needs no
    // more): the record cannot be written back until it is read whole.
    int nextFields();
    // The next record's pointer, and of its fields the one `snapshot` holds (the others blank),
    // taken from the order's key and the snapshot while it serves (field_snapshot.h); any
    // other record, or every one where the view has a filter, is read as by nextFields().
    // Either way the record cannot be written back until it is read whole.
    int nextListed(FieldSnapshot& snapshot);
    int previous();
    int skip(long count);  // the buffer and the current record stay as they are
    int reset(std::string_view position);
    std::string position();  // of the record last read through the view
    int reget(std::string_view position);
    void watch() {}
    // True when the record in the file's buffer passes the filter (a record read again).
    bool matches() const;
    // The records the view has read from its file since it opened, those its filter passed
    // over included: how far a walk over the whole file has come.
    long long recordsPassed() const { return passed_; }
    int put() { return file_->put(); }
    int deleteRecord() { return file_->deleteRecord(); }

  private:
    int read(bool forward, bool load, bool fieldsOnly = false);
    int notOpen();

    RecordFile* file_;
    detail::FileInstance* instance_ = nullptr;
    std::string filterText_;
    std::unique_ptr<class Filter> filter_;
    std::unique_ptr<detail::Cursor> cursor_;
    std::unique_ptr<RecordBuffer> saved_;  // the buffer before a filtered read
    long long passed_ = 0;
};

// Binds every field of the file under its full name ("MAI:LASTNAME") and every memo under
// its name in the innermost BIND scope of the running thread; the names read the running
// thread's buffer when a filter is evaluated.
void bindFields(RecordFile& file);

}  // namespace rt
