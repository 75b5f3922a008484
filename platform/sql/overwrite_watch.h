// Tells another program writing over an account set in place (a copy onto it, its inode kept) from the
// writes of SQLite's own connections. In WAL mode a connection writes the file itself only when it
// checkpoints its log into it; a file whose bytes changed while no connection committed anything was
// written by something that is no SQLite connection. The log beside it then holds pages of the content
// that was there before: checkpointed into the new content they would damage it for good, and read over
// it they give "database disk image is malformed". A connection that finds its file written over stops
// writing it and leaves the new content as it was put there, without the log (database.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/errors.h"

struct sqlite3;

namespace quillane::sql {

class OverwriteWatch {
 public:
  // Watches the main file of the connection db, open at path. The file's header is read through the
  // connection's own descriptor: closing another one of the same file would drop the connection's locks.
  OverwriteWatch(std::string path, sqlite3* db);

  // Takes the file as it stands for one the connection knows: after it opened it, or after a checkpoint
  // of its that left nothing in the log.
  void Note() noexcept;
  // After a checkpoint that left frames of other connections in the log: another connection may write
  // them into the file without committing anything, so the file's next change tells nothing until the
  // next Note.
  void Forget() noexcept { noted_.reset(); }
  // True once the file at the path, still the one noted, changed in its bytes since it was noted while
  // no other connection committed: written over by another program. Stays true. A change of another
  // connection's (its commit, then its checkpoint) or of the file's status alone (its mode) is noted.
  bool Overwritten() noexcept;

 private:
  struct Stamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0, changedSeconds = 0, changedNanoseconds = 0;
    // The database header: its page count, change counter and schema cookie move with every checkpoint
    // that grows the file or rewrites its first page, and differ between two account sets.
    std::array<unsigned char, 100> header{};
    bool operator==(const Stamp&) const = default;
  };
  std::optional<Stamp> stampNow() const;
  // The connection's PRAGMA data_version, which moves when another connection commits; nothing when it
  // cannot be read.
  std::optional<std::int64_t> dataVersion() const;
  // Whether the size, free-page count and schema version the header gives are the ones this connection
  // reads.
  bool agreesWithConnection(const std::array<unsigned char, 100>& header) const;

  std::string path_;
  sqlite3* db_;
  std::optional<Stamp> noted_;
  std::optional<std::int64_t> notedVersion_;
  bool overwritten_ = false;
};

// The provider's error of a call whose account set at path was written over by another program.
AutomationError OverwrittenError(const std::string& path);

}  // namespace quillane::sql
