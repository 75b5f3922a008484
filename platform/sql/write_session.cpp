#include "platform/sql/write_session.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace quillane::sql {
namespace {

thread_local WriteSession* outermost = nullptr;

}  // namespace

std::optional<WriteSession::FileStamp> WriteSession::stampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::int64_t>(status.st_size), status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

WriteSession::WriteSession() {
  if (!outermost) outermost = this;
}

WriteSession::~WriteSession() {
  if (outermost == this) outermost = nullptr;
}

std::unique_ptr<Database> WriteSession::TakeUp(const std::string& path) {
  if (!outermost) return nullptr;
  outermost->file_.RefuseReplaced(path);
  if (!outermost->kept_) return nullptr;
  if (stampOf(outermost->kept_->path()) != outermost->keptStamp_) outermost->kept_.reset();
  return TakeUpKept(outermost->kept_, path);
}

void WriteSession::RefuseReplaced() {
  if (outermost) outermost->file_.RefuseReplaced();
}

void WriteSession::Close(std::unique_ptr<Database> db) noexcept {
  if (!db || !outermost) return;
  outermost->file_.Note(*db);
  if (db->writesForbidden() || !db->settleForKeeping()) return;
  // The log is emptied into the file before the connection is kept. Another file moved over the path
  // while it is kept must not find the old file's log beside it (SQLite leaves the log of a file moved
  // away where it is when it closes), and one copied over it in place must not get the old file's pages
  // when the kept connection closes. Where another connection still reads the log, it cannot be emptied
  // at once: the connection is closed then, as it would be without the session.
  sqlite3* handle = db->handle();
  int logFrames = -1;
  sqlite3_busy_timeout(handle, 0);
  const int emptied = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, nullptr);
  sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
  if (emptied != SQLITE_OK || logFrames > 0) return;
  outermost->keptStamp_ = stampOf(db->path());
  if (!outermost->keptStamp_) return;
  outermost->kept_ = std::move(db);  // one kept before is closed
}

}  // namespace quillane::sql
