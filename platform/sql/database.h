// One open SQLite database: the engine under the connection component. It runs SQLite text; the SQL
// Server text of the library reaches it through the compatibility layer (compat.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/sql/column_writes.h"
#include "platform/sql/overwrite_watch.h"
#include "platform/sql/rowset.h"
#include "platform/sql/statement_cache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillane::sql {

class Database;

// How many of the library's statements a connection keeps prepared: more than one import or export
// sends in all its shapes.
inline constexpr std::size_t kStatementCacheCapacity = 200;

// A prepared statement; parameters are bound from Variants, rows read back typed by column.
class Statement {
 public:
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds ?1, ?2... in order.
  void bind(std::span<const Variant> params);
  // Binds one parameter (1 for ?1). An empty byte string binds a zero-length blob, not NULL.
  void bindInteger(int index, std::int64_t value);
  void bindReal(int index, double value);
  void bindText(int index, std::string_view text);
  // Binds the text where it stands, without a copy: it must stay unchanged until the statement is reset
  // with its parameters released (resetAndRelease).
  void bindTextInPlace(int index, std::string_view text);
  void bindBlob(int index, std::span<const std::uint8_t> bytes);
  // Makes the statement ready to run again. Its parameters keep their values: whoever runs a statement
  // again binds every parameter it has (a statement's are its shape's literals, bound each run).
  void reset();
  // Makes the statement ready to run again with every parameter NULL, so that none of them points at
  // text bound in place after that text is gone.
  void resetAndRelease();
  // Advances to the next row; false when the statement is done. Raises the engine's error.
  bool step();
  // The name and declared type of each column of the rows it returns.
  std::vector<RowsetColumn> columns() const;
  // The remaining rows (all of them before the first step), typed as columns() gives them. A decimal or
  // money column holding what its type cannot (written by another program) raises the provider's
  // data overflow, naming the column and the row.
  // At most limit rows: a caller that needs the first row only does not step on to the end.
  std::vector<std::vector<Variant>> readRows(const std::vector<RowsetColumn>& columns,
                                             std::size_t limit = static_cast<std::size_t>(-1));
  // The value of column c of the current row, typed and checked as readRows gives it.
  Variant valueAt(const std::vector<RowsetColumn>& columns, std::size_t c) const;
  Rowset readAll();
  std::int64_t integerAt(int column) const;  // of the current row

 private:
  [[noreturn]] void unfitValue(const std::vector<RowsetColumn>& columns, std::size_t c) const;
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database : public ColumnCatalog {
 public:
  enum class Mode {
    OpenExisting,
    CreateNew,
    // An existing file, for a connection that only reads or serves a call that only reads: where the
    // storage cannot hold the log a read needs, it reads the file as it stands rather than fail (a
    // write then fails as read-only, where the storage would have failed it).
    ReadExisting,
  };

  // Which file a path names: its device and inode.
  struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  // None when nothing stands at path.
  static std::optional<FileIdentity> identityOf(const std::string& path);

  // Opens the file; CreateNew refuses a file that exists, the others one that does not. A new file
  // starts in WAL mode (a second connection reads while an import holds its transaction) with the
  // engine's objects; an existing one is opened as it is, writing nothing, and read-only when it is
  // write-protected. Every connection gets a busy timeout and the compatibility layer's catalogue and
  // functions.
  Database(const std::string& path, Mode mode);
  ~Database() override;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }
  bool inTransaction() const;

  // Runs SQLite text that may hold several statements (schema scripts, the engine's own statements).
  void execScript(std::string_view sql);
  // The same for clean-up on a path that is already failing: an error here is dropped.
  void tryExec(std::string_view sql) noexcept;
  // Runs one statement with parameters; the rows it returns, if any.
  Rowset query(std::string_view sql, std::span<const Variant> params = {});
  void run(std::string_view sql, std::span<const Variant> params = {});
  // The same without parameters, for the engine's own statements that every transaction runs (its
  // begin and commit, what its first write asks): kept prepared until the database closes. The first
  // column of the first row it returns, as an integer; nothing when it returns none.
  std::optional<std::int64_t> runKept(std::string_view sql);

  [[noreturn]] void raise(int rc) const;

  // Syncs what this connection committed since it opened or last synced to the disk (durability.h);
  // nothing when it committed nothing. Raises the provider's storage error when the sync fails, and
  // OverwrittenError when another program wrote over the file since (its commits are lost). The
  // destructor does it too, dropping the error.
  void makeDurable();
  // Checkpoints the log into the file and empties it, waiting for no other connection; on storage too
  // full for the file to grow by the log's pages, the log's uncommitted tail (log_tail.h) is cut first
  // to make room. Never once another program wrote over the file. True when the log is empty after.
  bool emptyLog() noexcept;
  // Whether this connection committed to a file that another program then wrote over in place
  // (overwrite_watch.h). Its log is then of the content written over: no checkpoint of this connection
  // writes it into the file, and the destructor closes without one and empties the log, so that the
  // file at the path is what the other program put there.
  bool overwrittenByAnother() noexcept { return committedSinceOpen_ && watch_ && watch_->Overwritten(); }
  // Whether makeDurable has commits of this connection to sync.
  bool owesSync() const { return committedSinceSync_; }

  // Called inside a write transaction before each change: a file that lacks the engine's objects
  // gets them now, so they roll back with the write; before the transaction's first change, triggers
  // an earlier transaction left disabled are enabled again (trigger_switch.h). Cheap once they were
  // seen in place.
  void prepareWrite();

  // The prepared statements of the library's statements on this connection (statement_runner.h).
  StatementCache& statements() { return statements_; }

  // A read transaction held across statements, for a caller that only reads for a while: what it reads
  // is one state of the database, and each statement does not take and drop the file's read lock.
  // holdReads asks for it; beginHeldRead opens it before a statement that reads, when no transaction
  // is open; endHeldRead ends it (it wrote nothing) and holds no more.
  void holdReads() { holdReads_ = true; }
  void beginHeldRead();
  bool holdsRead() const { return heldReadOpen_ && inTransaction(); }
  void endHeldRead();

  // From now on until the database closes, no statement can change it: SQLite's query_only, and an
  // authorizer that refuses to attach another file or to set any pragma (switching query_only off
  // again, or changing how the connection reads), since a statement a caller composed (an export's
  // filter) may try either. A refused write raises the provider's
  // permission error. There is no way back on this connection.
  void forbidWrites();
  bool writesForbidden() const { return writesForbidden_; }

  // For a connection kept for the next page of one call (read_session.h): true while the file at path()
  // is still the one it opened and its schema is the one it opened on, so that nothing it learnt of the
  // file (prepared statements and their columns, the catalogue views) is out of date. Never true of a
  // file read as immutable: that connection would not see another program's later changes.
  bool unchangedSinceOpen();
  // The file this connection opened, as it stood at the path then.
  const std::optional<FileIdentity>& openedFile() const { return openedFile_; }
  // For a connection its Connection is done with, before a session keeps it for the next Connection of
  // the same call: ends its held read and syncs what it committed. True when it is then idle (no
  // transaction open, nothing owed to the disk); false when it must be closed instead.
  bool settleForKeeping() noexcept;

  // Right after an INSERT into table: the value its one row took in column, when column is the table's
  // AUTOINCREMENT key, so the row's rowid; nothing when the INSERT wrote no row (a trigger may skip it)
  // or the column is not that key.
  std::optional<std::int64_t> insertedKey(std::string_view table, std::string_view column);

  std::optional<std::string> declaredType(std::string_view table, std::string_view column) override;
  std::vector<std::string> columnNames(std::string_view table) override;
  // Of text columns only.
  bool leadsAnIndex(std::string_view table, std::string_view column) override;

 private:
  void open(const std::string& uri, int flags);
  void reopenImmutable();
  // Everything a connection gets once the file is open; leaves the handle open when it raises.
  void configure(Mode mode);
  static int noteStatement(unsigned, void* self, void* stmt, void*);
  int schemaVersion();
  // Every checkpoint of this connection, its own automatic ones too, goes through here: never into a
  // file written over, and noted for the watch when it left the log empty of frames.
  int checkpoint(int mode, int* logFrames) noexcept;
  // Cuts the log's uncommitted tail under the write lock; true when it got shorter.
  bool cutLogTail() noexcept;

  std::string path_;
  sqlite3* db_ = nullptr;
  // The schema version at which the engine's objects were last seen in place; a rollback that undid
  // their installation, or another program's schema change, moves the version and so asks again.
  int engineSchemaSeenAt_ = -1;
  struct KeptStatement {
    std::string sql;
    std::unique_ptr<Statement> statement;
  };
  std::vector<KeptStatement> kept_;
  // Since prepareWrite last asked, this connection ran a statement that may have changed the schema,
  // or began another transaction (noteStatement).
  bool schemaMayHaveChanged_ = true;
  bool holdReads_ = false, heldReadOpen_ = false;
  bool committedSinceSync_ = false;
  bool committedSinceOpen_ = false;
  // For a file in WAL mode this connection may write; none otherwise.
  std::optional<OverwriteWatch> watch_;
  bool writeBegun_ = false;  // prepareWrite ran in the open transaction
  bool writesForbidden_ = false;
  std::optional<FileIdentity> openedFile_;
  bool readAsImmutable_ = false;
  int openedAtSchema_ = -1;
  bool catalogListsDisabled_ = false;  // what AttachCatalog last returned
  StatementCache statements_{kStatementCacheCapacity};
  std::optional<std::set<std::string>> leadingTextColumns_;  // "table.column" in lower case (leadsAnIndex)
};

// The connection a session kept, handed over when it is one to path and still up to date
// (unchangedSinceOpen); null otherwise, having closed it, so that the caller opens the file anew.
std::unique_ptr<Database> TakeUpKept(std::unique_ptr<Database>& kept, const std::string& path);

// Whether a statement of this SQLite text surely leaves the schema as it is: a SELECT, INSERT, UPDATE
// or DELETE (a trigger cannot change it either). Anything else may: DDL, a pragma, a rollback to a
// savepoint, the start of a transaction after which another connection may have changed it. The text
// ends with a NUL; it is read up to its first word only, since every statement passes here.
bool CannotChangeSchema(const char* sql);

// A name between double quotes, for SQLite text the engine builds itself.
std::string QuoteIdentifier(std::string_view name);

// How long a statement waits for another connection's write lock before it fails.
inline constexpr int kBusyTimeoutMilliseconds = 30000;

}  // namespace quillane::sql
