// How long a connection to an account set lives, and the one way it outlives its Connection object.
//
// A connection lives as long as the call that opened it: CloseConn, or the end of the Connection
// object, closes it. Between two calls the library holds nothing of the file: no SQLite handle, no
// open descriptor of the file, its -wal or its -shm, no lock and nothing read from it. A user who
// moves or copies another account set over the path between two calls, with or without another
// program having written the old file before, cannot have it damaged or misread: the next call opens
// whatever file then stands at the path and its own log, as any program opening it for the first time
// would. The harm this rules out is an open connection's: SQLite keeps the log and shared-memory index
// of the file it opened, and a file put in its place under them is read through the old index (the
// old records, as success) or gets the old log's pages checkpointed into it (damaged for good).
//
// A ReadSession stretches that life over one call of the library that reads: an export, whose props
// check reads the account set before the page does, and a bulk export, which reads page after page.
// While one lives on this thread, a read-only connection (Database::forbidWrites) that its Connection
// closes is kept, its held read ended, for the next read-only Connection of the same file in the same
// call to take up with its statements still prepared. The session is the caller's one call, so the
// file is held only while that call runs, as one long page would hold it; the session's end closes what
// it kept. A connection that may write is never kept, and one kept is taken up only while the file at
// the path is the one it opened, with the schema it opened on (the columns of its prepared statements
// are still true). Sessions nest (a bulk export calls page exports): the outermost one keeps.
//
// A call reads one file. Another file put at the path while the call runs (moved over it) is not
// taken up: the next read-only connection of the call refuses to open it, so that the call stops with
// one error rather than write what it read of two account sets as one. Replacing the file of an open
// connection is unsafe for any SQLite file: while the kept connection holds the old file, its log and
// its shared-memory index, another program opening the new file at the path reads or checkpoints
// through them. The session cannot prevent that; it only ends its own reading at the first sign.
#pragma once

#include <memory>
#include <string>

#include "platform/sql/call_file.h"
#include "platform/sql/database.h"

namespace quillane::sql {

class ReadSession {
 public:
  ReadSession();
  ~ReadSession();
  ReadSession(const ReadSession&) = delete;
  ReadSession& operator=(const ReadSession&) = delete;

  // The read-only connection to the file at path this thread's session keeps; null when there is none
  // (or it is out of date: it is closed then). Raises the provider's error when another file stands at
  // path than the one this session's first connection to path opened.
  static std::unique_ptr<Database> TakeUp(const std::string& path);
  // Raises as TakeUp does, before any connection of this thread's session opens path: one that may
  // write as well, which would otherwise open the new file through what the kept connection holds of
  // the old one (see above).
  static void RefuseReplaced(const std::string& path);
  // Whether a session is under way on this thread: the call is one that reads.
  static bool Active();
  // Ends a connection whose Connection is done with it and rolled back what it left open: kept by this
  // thread's session when it is read-only and its commits are on the disk, else closed.
  static void Close(std::unique_ptr<Database> db) noexcept;

  // Whether a connection of this session (or of one nested in it) found the file replaced and raised:
  // for a caller whose pages catch their errors, so that it stops rather than go on without the page.
  bool FoundReplaced() const { return file_.FoundReplaced(); }

 private:
  std::unique_ptr<Database> kept_;
  CallFile file_;
};

}  // namespace quillane::sql
