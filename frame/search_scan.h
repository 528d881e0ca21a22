#pragma once
// The scan of a query-by-example search: where it starts (a keyed start from the key-start
// list, the tag table for an "Unselect" without one, else the file in record order), and
// the walk to the next record that passes every active field.

#include <functional>
#include <vector>

#include "frame/search_criteria.h"
#include "runtime/data/record_file.h"

struct KeyStart {
    int control = 0;  // the search field
    int key = 0;      // a key of the record file on that field
};

class SearchScan {
  public:
    enum class Result { Match, End, ReadError };

    SearchScan(rt::RecordFile& file, const SearchCriteria& criteria, long tagTable);
    // The criteria's test of a stored image points back into the scan.
    SearchScan(const SearchScan&) = delete;
    SearchScan& operator=(const SearchScan&) = delete;

    // Chooses the start. `walkTagsWithoutKey`: with no keyed start, walk the tag table
    // (an "Unselect") instead of the file. `matchesWhole`: a match comes with its memos and
    // BLOBs, to be shown or changed; without it (a match only tagged) a scan that tests
    // fields alone leaves them out. Counters start at 0.
    void start(const std::vector<KeyStart>& keyStarts, bool walkTagsWithoutKey,
               bool matchesWhole = true);

    // Reads on to the next match. Every 100 records read, `pause` is called with the
    // percentage done; when it answers false the scan ends as if no record matched.
    // A read error other than the end of the file ends the scan with ReadError.
    Result next(const std::function<bool(int percent)>& pause = {});

    long recordsRead() const { return read_; }
    long total() const { return total_; }
    long found() const { return found_; }
    int stopField() const { return stopField_; }
    bool walksTags() const { return walkTags_; }
    int percent() const;

  private:
    // 0 with a record in the buffer, or with none when it stopped on records that cannot
    // match, left unread; 33 at the end, another code for a read error. `passedOver` counts
    // the records left unread (the record read, if any, is not among them).
    int readNext(long& passedOver);
    // A match read by its fields alone is read whole; 0, or the code of a failed read
    // (a record another station removed meanwhile is not found).
    int readWhole();

    rt::RecordFile* file_;
    const SearchCriteria* criteria_;
    long tagTable_;
    int stopField_ = 0;
    bool walkTags_ = false;
    // No criterion is a memo: the file's records are read without their memos and BLOBs,
    // and only a match is read whole.
    bool fieldsOnly_ = false;
    bool matchesWhole_ = true;
    std::function<bool(std::string_view image)> mayPass_;  // the criteria on a stored image
    long nextTag_ = 0;
    bool ended_ = false;
    long read_ = 0;
    long total_ = 0;
    long found_ = 0;
};
