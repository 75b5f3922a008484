// When committed changes reach the disk. In a WAL file each commit is written to the log without a disk
// sync of its own (SQLite's synchronous NORMAL): a commit is atomic and survives the program's crash
// at once, and the caller that wrote makes its commits durable with one sync of the log when it is done,
// rather than paying one per record. A crash of the machine before that sync loses at most the commits
// since the previous one, each whole; SQLite never leaves half of one. A file in another journal mode
// keeps SQLite's full sync at every commit, where NORMAL could leave it damaged.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace quillane::sql {

// Sets the connection to write without a sync per commit when the file is in WAL mode; leaves it
// alone otherwise. Writes nothing to the file. True when the file is in WAL mode.
bool WriteWithoutSyncPerCommit(sqlite3* db);

// Syncs the log of the database file at path to the disk, so that every commit written to it is
// durable. A file without a log (its commits are in the file itself, synced by SQLite) needs nothing.
// Raises the provider's storage error when the system cannot sync. While a LogSyncOfCall lives on this
// thread, the sync is owed to it instead.
void SyncLog(const std::string& path);

// One sync per call of the library's caller that opens many connections, one after the other (a bulk
// import opens one for each batch): while the outermost LogSyncOfCall of this thread lives, SyncLog only
// notes the file, and Sync syncs each noted log once, when the call is done. A crash of the machine
// before then loses at most commits of this call, each whole (a commit in the log is atomic), as it
// may for a call of one connection. Scopes nest: an inner one leaves the syncing to the outermost.
class LogSyncOfCall {
 public:
  LogSyncOfCall();
  // Syncs what is still owed, dropping an error: a call that ends without Sync has failed already.
  ~LogSyncOfCall();
  LogSyncOfCall(const LogSyncOfCall&) = delete;
  LogSyncOfCall& operator=(const LogSyncOfCall&) = delete;

  // Syncs the log of every file the call wrote; raises the provider's storage error as SyncLog does.
  void Sync();

 private:
  std::vector<std::string> owed_;
  bool outermost_;
};

}  // namespace quillane::sql
