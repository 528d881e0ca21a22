#include "runtime/data/cursor.h"

#include <unordered_set>

#include "runtime/data/errors.h"
#include "runtime/data/file_instance.h"
#include "runtime/data/key_codec.h"
#include "runtime/data/read_batch.h"
#include "runtime/data/thread_state.h"

namespace rt::detail {
namespace {

// Cursors of this thread whose statement is open between reads.
using LiveCursors = std::unordered_set<Cursor*>;

LiveCursors* liveCursors(bool create = true) {
    return ThreadState<LiveCursors>::get(create);
}

std::int64_t decodeId(const std::string& key) {
    std::uint64_t id = 0;
    for (unsigned char c : key)
        id = id << 8 | c;
    return static_cast<std::int64_t>(id);
}

}  // namespace

Cursor::Cursor(FileInstance& file) : file_(file) {}

Cursor::~Cursor() {
    releaseStatements();
}

void Cursor::setStart(int order) {
    suspend();
    if (order != order_) releaseStatements();
    order_ = order;
    forwardKey_.reset();
    backwardKey_.reset();
    inclusive_ = false;
    lastForward_ = true;
    lastKey_.clear();
    lastId_ = 0;
    met_.clear();
    held_.clear();
}

void Cursor::setAt(int order, const std::string& forwardKey, const std::string& backwardKey,
                   bool inclusive) {
    setStart(order);
    forwardKey_ = forwardKey;
    backwardKey_ = backwardKey;
    inclusive_ = inclusive;
}

void Cursor::copyFrom(const Cursor& other) {
    setStart(other.order_);
    forwardKey_ = other.forwardKey_;
    backwardKey_ = other.backwardKey_;
    inclusive_ = other.inclusive_;
    lastForward_ = other.lastForward_;
    lastKey_ = other.lastKey_;
    lastId_ = other.lastId_;
}

void Cursor::suspend() {
    if (!live_) return;
    live_->reset();
    live_ = nullptr;
    if (LiveCursors* live = liveCursors(false)) live->erase(this);
}

void Cursor::dropStatements() {
    suspend();
    statements_.clear();
}

void Cursor::releaseStatements() {
    suspend();
    if (file_.isOpen()) {
        for (auto& [code, prepared] : statements_)
            file_.keepStatement(std::move(prepared.sql), std::move(prepared.statement));
    }
    statements_.clear();
}

Statement& Cursor::statementFor(bool forward, Anchor anchor, Columns columns) {
    int code = 6 * static_cast<int>(columns) + (forward ? 0 : 3) + static_cast<int>(anchor);
    Prepared& prepared = statements_[code];
    Statement& s = prepared.statement;
    if (s) return s;
    std::string column = order_ < 0 ? "id" : keyColumn(order_);
    // The key alone is read from the key's index, without a page of the record.
    std::string sql = "SELECT " + (columns == Columns::Fields ? std::string("id, version, image")
                                   : columns == Columns::KeyAlone ? std::string("id")
                                                                  : file_.selectColumns);
    if (order_ >= 0) sql += ", " + column;
    sql += " FROM rec";
    if (anchor != Anchor::None) {
        const char* op = forward ? (anchor == Anchor::Inclusive ? " >= " : " > ")
                                 : (anchor == Anchor::Inclusive ? " <= " : " < ");
        sql += " WHERE " + column + op + "?1";
    }
    sql += " ORDER BY " + column + (forward ? " ASC" : " DESC");
    s = file_.takeStatement(sql);
    if (!s) s.prepare(file_.db, sql);
    prepared.sql = std::move(sql);
    return s;
}

int Cursor::goLive(bool forward, Columns columns) {
    FileInstance& f = file_;
    if (!f.isOpen()) return f.fail(FileError::FileNotOpen);
    if (live_ && (liveForward_ != forward || liveColumns_ != columns)) suspend();
    if (!live_) {
        const std::optional<std::string>& anchor = forward ? forwardKey_ : backwardKey_;
        Anchor kind = !anchor ? Anchor::None : inclusive_ ? Anchor::Inclusive : Anchor::Exclusive;
        Statement& s = statementFor(forward, kind, columns);
        if (!s) return f.failSqlite(sqlite3_errcode(f.db));
        if (anchor) {
            if (order_ < 0)
                s.bind(1, decodeId(*anchor));
            else
                s.bindBlob(1, *anchor);
        }
        live_ = &s;
        liveForward_ = forward;
        liveColumns_ = columns;
        if (LiveCursors* live = liveCursors()) live->insert(this);
    }
    lastForward_ = forward;
    return 0;
}

int Cursor::keyColumnIndex(Columns columns) const {
    const FileDecl& decl = file_.decl;
    if (columns == Columns::KeyAlone) return 1;
    if (columns == Columns::Fields) return 3;
    return 3 + static_cast<int>(decl.memos().size() + decl.blobs().size());
}

void Cursor::placeAt(std::int64_t id, int keyColumn) {
    // The key goes into strings that keep their room from row to row.
    if (!forwardKey_) forwardKey_.emplace();
    if (order_ < 0)
        keycodec::assignId(*forwardKey_, id);
    else
        forwardKey_->assign(Statement::blobOf(live_->value(keyColumn)));
    backwardKey_ = forwardKey_;
    inclusive_ = false;
}

int Cursor::endOfRows(int rc, bool load) {
    FileInstance& f = file_;
    suspend();
    if (load) f.forgetCurrent();
    if (rc == SQLITE_DONE) return f.fail(FileError::RecordNotAvailable);
    return f.failSqlite(rc);
}

int Cursor::tookRow(std::int64_t id) {
    lastKey_ = *forwardKey_;
    lastId_ = id;
    endRead();
    return 0;
}

int Cursor::readFieldsIf(const std::function<bool(std::string_view image)>& mayPass, long most,
                         long& passedOver) {
    passedOver = 0;
    FileInstance& f = file_;
    // Text stored in another code page is not the buffer's: such rows are loaded first.
    if (f.storedOem) return read(true, true, {}, true);
    f.forgetCurrent();
    if (const int code = goLive(true, Columns::Fields)) return code;
    const int column = keyColumnIndex(Columns::Fields);
    const std::size_t recordSize = static_cast<std::size_t>(f.decl.recordSize());
    // Between rows passed over in one call nothing else runs; where the statement may not
    // stay open between reads, each row passed over ends the call as it ends the read.
    const bool staysOpen = f.quickScan || f.readTxOpen;
    // In record order the key is the id (and no row is ever met twice): rows passed over note
    // their id only, and the walk's key is made once, from the last row stepped on.
    std::int64_t unplacedId = 0;
    bool unplaced = false;
    for (;;) {
        const int rc = live_->step();
        if (rc != SQLITE_ROW) {
            if (unplaced) placeAt(unplacedId, column);
            return endOfRows(rc, true);
        }
        const std::int64_t id = live_->integer(0);
        if (order_ < 0) {
            unplacedId = id;
            unplaced = true;
        } else {
            placeAt(id, column);
            stepped(id);
            if (!held_.empty() && held_.erase(id)) continue;
        }
        const std::string_view image = Statement::blobOf(live_->value(2));
        if (image.size() == recordSize && !mayPass(image)) {
            ++passedOver;
            if (staysOpen && passedOver < most) continue;
            if (unplaced) placeAt(unplacedId, column);
            if (!staysOpen) suspend();
            return 0;
        }
        if (unplaced) placeAt(unplacedId, column);
        if (const int damaged = f.loadRow(*live_, id, false)) {
            suspend();
            return damaged;
        }
        return tookRow(id);
    }
}

int Cursor::read(bool forward, bool load, const std::function<bool()>& accept, bool fieldsOnly) {
    FileInstance& f = file_;
    if (load) f.forgetCurrent();
    const Columns columns = columnsFor(fieldsOnly);
    if (const int code = goLive(forward, columns)) return code;
    const int column = keyColumnIndex(columns);
    for (;;) {
        const int rc = live_->step();
        if (rc != SQLITE_ROW) return endOfRows(rc, load);
        const std::int64_t id = live_->integer(0);
        placeAt(id, column);
        stepped(id);
        if (!held_.empty() && held_.erase(id)) continue;
        if (load) {
            if (const int damaged = f.loadRow(*live_, id, !fieldsOnly)) {
                suspend();
                return damaged;
            }
        }
        if (accept && !accept()) continue;
        return tookRow(id);
    }
}

int Cursor::readKey() {
    file_.forgetCurrent();
    if (const int code = goLive(true, Columns::KeyAlone)) return code;
    const int column = keyColumnIndex(Columns::KeyAlone);
    for (;;) {
        const int rc = live_->step();
        if (rc != SQLITE_ROW) return endOfRows(rc, true);
        const std::int64_t id = live_->integer(0);
        placeAt(id, column);
        stepped(id);
        if (!held_.empty() && held_.erase(id)) continue;
        lastKey_ = *forwardKey_;
        lastId_ = id;
        return 0;
    }
}

void Cursor::endRead() {
    // Inside a read batch the statement stays open too: the batch holds the read lock
    // anyway and ends the statement with its transaction.
    if (!file_.quickScan && !file_.readTxOpen) suspend();
}

bool Cursor::ahead(const std::string& key) const {
    const std::optional<std::string>& at = lastForward_ ? forwardKey_ : backwardKey_;
    if (!at) return true;  // at an end: the whole order is ahead
    if (lastForward_) return inclusive_ ? key >= *at : key > *at;
    return inclusive_ ? key <= *at : key < *at;
}

void Cursor::recordMoved(std::int64_t id, const std::string& oldKey, const std::string& newKey) {
    // A record the walk has not stepped on is met wherever it goes; so is one it met that
    // stays ahead (the walk turned after meeting it), as it would be without the move.
    if (order_ < 0 || !met_.contains(id)) return;
    if (!ahead(newKey))
        held_.erase(id);
    else if (!ahead(oldKey))
        held_.insert(id);
}

}  // namespace rt::detail

namespace rt {

void suspendRecordScans() {
    detail::endReadBatches();
    // suspend() removes the cursor from the set, so take a copy first.
    detail::LiveCursors* live = detail::liveCursors(false);
    if (!live) return;
    detail::LiveCursors copy = *live;
    for (detail::Cursor* c : copy)
        c->suspend();
}

}  // namespace rt
