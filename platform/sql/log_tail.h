// The tail of a WAL log that no commit owns: the frames a transaction wrote before it failed or rolled
// back. SQLite reuses them for the next transaction but never gives their space back, so on storage that
// filled up under a transaction they hold the room a checkpoint needs to grow the file by the pages the
// committed frames carry.
#pragma once

#include <string>

namespace quillane::sql {

// Cuts the log at logPath after its last commit frame of the log's current generation (its salts), or to
// its header when it has none. The caller holds the database's write lock, so that no transaction writes
// frames meanwhile; a reader reads committed frames only. True when the file got shorter.
bool CutUncommittedLogTail(const std::string& logPath);

}  // namespace quillane::sql
