// One call of the library that may write (an import, a bulk import of many batches): the connections it
// opens one after the other to the account set are one. The import writes through the connection its
// props check opened, and each batch of a bulk file through the one the batch before it left, so that
// the call opens the file, reads its schema and sets the connection up once rather than once or twice a
// batch.
//
// While a WriteSession lives on this thread (and no ReadSession, which keeps by its own rules), a
// connection that may write, whose Connection closed it idle (no transaction open, its commits on the
// disk), is kept for the next Connection of the same file in the same call to take up. The session is
// the caller's one call, so nothing of the file is held between two calls (read_session.h says why that
// matters); its end closes what it kept. A kept connection is taken up only while the file at the path is
// the one it opened, with the schema it opened on; otherwise it is closed first and the file opened anew,
// as the call would have opened it without the session. A file written over in place (its inode kept)
// is told by its status change time, which every write to the file moves and no program can set back:
// a kept connection would read such a file through its cache of the old pages. A write another
// program's connection made moves it too, and the file is then opened anew, at no risk. A connection is
// kept only with its log emptied into the file (see Close), so that nothing of the old file's log is
// left for a file put at the path to be read with. One opened as a file read as it stands (storage
// that cannot hold the log) is never taken up, one set to read only never kept. Sessions nest: the
// outermost one keeps.
//
// A call writes one file. Another file moved over the path while the call runs is not taken up: the
// next connection of the call refuses to open it (call_file.h), so that a bulk import stops at its next
// batch with one error, its counts telling what it committed, all of it into the file that stood at the
// path before, rather than go on in another account set as though it were the same.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sql/call_file.h"
#include "platform/sql/database.h"

namespace quillane::sql {

class WriteSession {
 public:
  WriteSession();
  ~WriteSession();
  WriteSession(const WriteSession&) = delete;
  WriteSession& operator=(const WriteSession&) = delete;

  // The connection to the file at path this thread's session keeps; null when there is none (or it is
  // out of date: it is closed then). Raises the provider's error when another file stands at path than
  // the one this session's first connection to path opened.
  static std::unique_ptr<Database> TakeUp(const std::string& path);
  // Raises as TakeUp does when the file this thread's session started on is no longer at its path: for
  // a call about to begin a piece of its work (a batch of a bulk file), which then stops before it.
  static void RefuseReplaced();
  // Ends a connection whose Connection is done with it and rolled back what it left open: kept by this
  // thread's session when it may write and is idle, else closed.
  static void Close(std::unique_ptr<Database> db) noexcept;

 private:
  // What the file at the path was when the kept connection was left: it is taken up only while the
  // file is still that, unwritten since.
  struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static std::optional<FileStamp> stampOf(const std::string& path);

  std::unique_ptr<Database> kept_;
  std::optional<FileStamp> keptStamp_;
  CallFile file_;
};

}  // namespace quillane::sql
