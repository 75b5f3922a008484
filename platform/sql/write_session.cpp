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
  if (!outermost || !outermost->kept_) return nullptr;
  if (stampOf(outermost->kept_->path()) != outermost->keptStamp_) outermost->kept_.reset();
  return TakeUpKept(outermost->kept_, path);
}

void WriteSession::Close(std::unique_ptr<Database> db) noexcept {
  if (!db || !outermost || db->writesForbidden() || !db->settleForKeeping()) return;
  // Whatever the log still holds goes into the file now: if the file is written over in place while the
  // connection is kept, closing it then must not put the old file's pages into the new one.
  if (sqlite3_wal_checkpoint_v2(db->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
    return;
  outermost->keptStamp_ = stampOf(db->path());
  if (!outermost->keptStamp_) return;
  outermost->kept_ = std::move(db);  // one kept before is closed
}

}  // namespace quillane::sql
