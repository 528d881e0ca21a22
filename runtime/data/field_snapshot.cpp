#include "runtime/data/field_snapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "runtime/data/file_instance.h"

namespace rt {

namespace {

// The version that marks an id the snapshot did not read: no record has it (a row holding it
// is left out as one that does not read as a record).
constexpr std::int64_t kUnread = std::numeric_limits<std::int64_t>::max();

}  // namespace

namespace detail {

ChangeStamp changeStampOf(sqlite3* db) {
    ChangeStamp stamp;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &stamp.dataVersion);
    stamp.ownChanges = sqlite3_total_changes64(db);
    return stamp;
}

}  // namespace detail

FieldSnapshot::FieldSnapshot(RecordFile& file, int field)
    : instance_(&file.instance()), db_(instance_->db), field_(field) {
    if (!instance_->isOpen() || instance_->storedOem) {
        // Text stored in another code page is converted as a record is loaded.
        givenUp_ = complete_ = true;
        return;
    }
    if (field_ >= 0) {
        const FieldDecl& decl = instance_->decl.fields().at(static_cast<std::size_t>(field_));
        offset_ = decl.offset;
        size_ = decl.size;
        entrySize_ += static_cast<std::size_t>(size_);
    }
    RecordBuffer cleared(instance_->decl);
    cleared.clear();
    blank_.assign(cleared.image().data(), cleared.image().size());
}

void FieldSnapshot::readOn(long most) {
    if (complete_) return;
    if (instance_->db != db_) {  // the file was closed meanwhile
        givenUp_ = complete_ = true;
        return;
    }
    // Prepared for each part: nothing of the snapshot stays with the connection between
    // parts, so that closing the file never finds a statement of it.
    detail::Statement rows;
    if (rows.prepare(db_, "SELECT id, version, image FROM rec WHERE id > ?1 ORDER BY id") !=
        SQLITE_OK) {
        givenUp_ = complete_ = true;
        return;
    }
    const std::size_t recordSize = static_cast<std::size_t>(instance_->decl.recordSize());
    rows.bind(1, lastId_);
    int rc = SQLITE_ROW;
    for (long read = 0; read < most; ++read) {
        rc = rows.step();
        if (rc != SQLITE_ROW) break;
        if (read == 0) {
            // The first row of a part opened its read: any write since the first part shows.
            const detail::ChangeStamp now = detail::changeStampOf(db_);
            if (stamped_ && now != stamp_) givenUp_ = true;
            stamp_ = now;
            stamped_ = true;
            if (givenUp_) break;
        }
        const std::int64_t id = rows.integer(0);
        lastId_ = id;
        // A row that does not read as a record is left out: the walk reads it, and meets
        // its damage, where it stands.
        sqlite3_value* const version = rows.value(1);
        const std::string_view image = detail::Statement::blobOf(rows.value(2));
        if (id < 1 || image.size() != recordSize || sqlite3_value_type(version) != SQLITE_INTEGER ||
            sqlite3_value_int64(version) == kUnread)
            continue;
        ids_.push_back(id);
        const std::int64_t stored = sqlite3_value_int64(version);
        entries_.append(reinterpret_cast<const char*>(&stored), sizeof stored);
        entries_.append(
            image.substr(static_cast<std::size_t>(offset_), static_cast<std::size_t>(size_)));
    }
    rows.reset();
    if (rc == SQLITE_DONE) {
        complete_ = true;
        if (!stamped_) {  // an empty file: nothing to go by
            givenUp_ = true;
            return;
        }
        placeIds();
    } else if (rc != SQLITE_ROW || givenUp_) {
        givenUp_ = complete_ = true;
    }
}

void FieldSnapshot::placeIds() {
    const std::size_t count = ids_.size();
    if (count == 0 || static_cast<std::uint64_t>(ids_.back()) > 2 * count + 1024) return;
    // In place, from the last entry back: the ids ascend from 1, so the n-th id is at least
    // n + 1 and each entry moves up past every entry still to move.
    const std::size_t places = static_cast<std::size_t>(ids_.back()) + 1;
    entries_.resize(places * entrySize_);
    auto markUnread = [&](std::size_t from, std::size_t to) {
        for (std::size_t place = from; place < to; ++place)
            std::memcpy(entries_.data() + place * entrySize_, &kUnread, sizeof kUnread);
    };
    std::size_t above = places;  // the lowest place filled so far
    for (std::size_t i = count; i-- > 0;) {
        const std::size_t place = static_cast<std::size_t>(ids_[i]);
        std::memmove(entries_.data() + place * entrySize_, entries_.data() + i * entrySize_,
                     entrySize_);
        markUnread(place + 1, above);
        above = place;
    }
    markUnread(0, above);
    byId_ = true;
    std::vector<std::int64_t>().swap(ids_);
}

const char* FieldSnapshot::find(std::int64_t id) const {
    if (byId_) {
        if (id < 0 || static_cast<std::uint64_t>(id) >= entries_.size() / entrySize_)
            return nullptr;
        const char* entry = entries_.data() + static_cast<std::size_t>(id) * entrySize_;
        std::int64_t version;
        std::memcpy(&version, entry, sizeof version);
        return version == kUnread ? nullptr : entry;
    }
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at == ids_.end() || *at != id) return nullptr;
    return entries_.data() + static_cast<std::size_t>(at - ids_.begin()) * entrySize_;
}

}  // namespace rt
