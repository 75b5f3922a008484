#include "platform/sql/overwrite_watch.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/sql/errors.h"

namespace quillane::sql {

OverwriteWatch::OverwriteWatch(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

std::optional<OverwriteWatch::Stamp> OverwriteWatch::stampNow() const {
  struct stat status {};
  sqlite3_file* file = nullptr;
  Stamp stamp;
  if (::stat(path_.c_str(), &status) != 0 ||
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return std::nullopt;
  const int read = file->pMethods->xRead(file, stamp.header.data(), static_cast<int>(stamp.header.size()), 0);
  if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ) return std::nullopt;
  stamp.device = static_cast<std::uint64_t>(status.st_dev);
  stamp.inode = static_cast<std::uint64_t>(status.st_ino);
  stamp.size = static_cast<std::int64_t>(status.st_size);
  stamp.modifiedSeconds = status.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = status.st_mtim.tv_nsec;
  stamp.changedSeconds = status.st_ctim.tv_sec;
  stamp.changedNanoseconds = status.st_ctim.tv_nsec;
  return stamp;
}

namespace {

std::optional<std::int64_t> pragmaValue(sqlite3* db, const char* pragma) {
  sqlite3_stmt* statement = nullptr;
  std::optional<std::int64_t> value;
  if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return value;
}

std::int64_t headerField(const std::array<unsigned char, 100>& header, std::size_t at) {
  return std::int64_t{header[at]} << 24 | std::int64_t{header[at + 1]} << 16 | std::int64_t{header[at + 2]} << 8 |
         header[at + 3];
}

}  // namespace

std::optional<std::int64_t> OverwriteWatch::dataVersion() const { return pragmaValue(db_, "PRAGMA data_version"); }

bool OverwriteWatch::agreesWithConnection(const std::array<unsigned char, 100>& header) const {
  return pragmaValue(db_, "PRAGMA page_count") == headerField(header, 28) &&
         pragmaValue(db_, "PRAGMA freelist_count") == headerField(header, 36) &&
         pragmaValue(db_, "PRAGMA schema_version") == headerField(header, 40);
}

void OverwriteWatch::Note() noexcept {
  if (overwritten_) return;
  notedVersion_ = dataVersion();
  noted_ = notedVersion_ ? stampNow() : std::nullopt;
}

bool OverwriteWatch::Overwritten() noexcept {
  if (overwritten_ || !noted_) return overwritten_;
  const std::optional<Stamp> now = stampNow();
  // Another file moved to the path, or none there: not this file written over (call_file.h).
  if (!now || now->device != noted_->device || now->inode != noted_->inode || *now == *noted_) return false;
  // The same header after a change of the file's status or times alone: a copy of another account set
  // brings another header.
  if (now->header != noted_->header) {
    const std::optional<std::int64_t> version = dataVersion();
      // Another connection may also have checkpointed frames it did not commit (this connection's, or
    // ones older than the note): the file then says of itself what this connection reads.
    overwritten_ = (!version || version == notedVersion_) && !agreesWithConnection(now->header);
    if (overwritten_) return true;
    notedVersion_ = version;
  }
  noted_ = now;
  return false;
}

AutomationError OverwrittenError(const std::string& path) {
  return ProviderError(OleDbError::Fail,
                       "The database file '" + path +
                           "' was written over in place by another program while this call used it: the call "
                           "stops, and what it had written went with the content written over.");
}

}  // namespace quillane::sql
