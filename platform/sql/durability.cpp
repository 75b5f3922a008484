#include "platform/sql/durability.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sql/errors.h"

namespace quillane::sql {

bool WriteWithoutSyncPerCommit(sqlite3* db) {
  sqlite3_stmt* mode = nullptr;
  bool wal = false;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(mode);
  if (rc == SQLITE_ROW) wal = sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
  // A file another program holds locked past the wait is said so now: the opening's next read would
  // only wait as long again and fail the same way.
  if ((rc & 0xFF) == SQLITE_BUSY) {
    AutomationError locked = EngineError(db, rc);
    sqlite3_finalize(mode);
    throw locked;
  }
  sqlite3_finalize(mode);
  if (wal) sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  return wal;
}

namespace {

// The files whose sync the outermost LogSyncOfCall of this thread owes; null while there is none.
thread_local std::vector<std::string>* owedByCall = nullptr;

void syncNow(const std::string& path) {
  const std::string log = path + "-wal";
  int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return;
  } else {
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (synced) return;
    errno = error;
  }
  throw ProviderError(OleDbError::StorageIOFault,
                      "Cannot make the committed changes in '" + path + "' durable: " + std::strerror(errno));
}

}  // namespace

void SyncLog(const std::string& path) {
  if (!owedByCall) return syncNow(path);
  for (const std::string& owed : *owedByCall)
    if (owed == path) return;
  owedByCall->push_back(path);
}

LogSyncOfCall::LogSyncOfCall() : outermost_(owedByCall == nullptr) {
  if (outermost_) owedByCall = &owed_;
}

LogSyncOfCall::~LogSyncOfCall() {
  if (!outermost_) return;
  try {
    Sync();
  } catch (const AutomationError&) {
  }
  owedByCall = nullptr;
}

void LogSyncOfCall::Sync() {
  while (!owed_.empty()) {
    syncNow(owed_.back());
    owed_.pop_back();
  }
}

}  // namespace quillane::sql
