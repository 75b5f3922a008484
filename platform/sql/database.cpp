#include "platform/sql/database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"
#include "platform/sql/catalog.h"
#include "platform/sql/durability.h"
#include "platform/sql/errors.h"
#include "platform/sql/exact_columns.h"
#include "platform/sql/functions.h"
#include "platform/sql/log_tail.h"
#include "platform/sql/engine_schema.h"
#include "platform/sql/trigger_switch.h"
#include "platform/sql/unfolded_indexes.h"

namespace quillane::sql {
namespace {

// The values of a row are read through the column's sqlite3_value: one call to reach it, where each
// sqlite3_column_ call reaches it again and checks the statement's state.
std::string textOf(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_value_bytes(value)) : std::string();
}

Bytes bytesOf(sqlite3_value* value) {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(value));
  return data ? Bytes(data, data + sqlite3_value_bytes(value)) : Bytes();
}

Variant integerValue(sqlite3_int64 i) {
  if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
    return Variant(static_cast<std::int32_t>(i));
  return Variant(static_cast<double>(i));
}

// The value as its own storage class gives it: what an expression column, or a stored value that does
// not fit its declared type (SQLite keeps what it is given), comes back as.
Variant storedValue(sqlite3_value* value, int storage) {
  switch (storage) {
    case SQLITE_INTEGER: return integerValue(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(value));
    case SQLITE_TEXT: return Variant(textOf(value));
    case SQLITE_BLOB: return Variant(bytesOf(value));
    default: return Variant::null();
  }
}

bool isNumber(int storage) { return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT; }

Variant dateValue(sqlite3_value* value) {
  std::string text = textOf(value);
  Date d;
  if (ParseDate(text, d)) return Variant(d);
  // SQL Server writes datetime text with milliseconds ("2024-01-05 10:20:30.000").
  if (auto dot = text.find('.'); dot != std::string::npos && ParseDate(text.substr(0, dot), d)) return Variant(d);
  return Variant(std::move(text));
}

// The value as its column's declared type gives it, for every type but decimal and money (read by
// ExactColumnValue, which may find the value does not fit).
Variant typedValue(sqlite3_value* value, int storage, const ColumnType& type) {
  switch (type.kind) {
    case ValueKind::Boolean:
      if (isNumber(storage)) return Variant(sqlite3_value_double(value) != 0);
      break;
    case ValueKind::Integer:
      if (storage == SQLITE_INTEGER) {
        sqlite3_int64 i = sqlite3_value_int64(value);
        if (i >= std::numeric_limits<std::int16_t>::min() && i <= std::numeric_limits<std::int16_t>::max())
          return Variant(static_cast<std::int16_t>(i));
      }
      break;
    case ValueKind::Double:
      if (isNumber(storage)) return Variant(sqlite3_value_double(value));
      break;
    case ValueKind::Date:
      if (storage == SQLITE_TEXT) return dateValue(value);
      if (isNumber(storage)) return Variant(Date{sqlite3_value_double(value)});
      break;
    case ValueKind::Bytes:
      if (storage == SQLITE_BLOB) return Variant(bytesOf(value));
      if (storage == SQLITE_INTEGER) {
        // A row version written as a number by another program: its 8 bytes, most significant first.
        auto v = static_cast<std::uint64_t>(sqlite3_value_int64(value));
        Bytes b(8);
        for (int k = 7; k >= 0; --k, v >>= 8) b[k] = static_cast<std::uint8_t>(v & 0xFF);
        return Variant(std::move(b));
      }
      break;
    case ValueKind::String:
      if (storage != SQLITE_BLOB) return Variant(textOf(value));
      break;
    case ValueKind::Currency:
    case ValueKind::Decimal:
    case ValueKind::Long:
    case ValueKind::Dynamic: break;
  }
  return storedValue(value, storage);
}

void bindValue(sqlite3_stmt* stmt, int index, const Variant& v) {
  switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: sqlite3_bind_null(stmt, index); return;
    case VarType::Boolean: sqlite3_bind_int(stmt, index, v.as<bool>() ? 1 : 0); return;
    case VarType::Integer: sqlite3_bind_int(stmt, index, v.as<std::int16_t>()); return;
    case VarType::Long: sqlite3_bind_int(stmt, index, v.as<std::int32_t>()); return;
    case VarType::Double: sqlite3_bind_double(stmt, index, v.as<double>()); return;
    case VarType::Currency: sqlite3_bind_double(stmt, index, CDbl(v)); return;
    case VarType::Decimal: {
      const std::string text = CStr(v);  // every digit; the store function reads it as the column's type
      sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      return;
    }
    case VarType::Date: sqlite3_bind_text(stmt, index, FormatDate(v.as<Date>()).c_str(), -1, SQLITE_TRANSIENT); return;
    case VarType::String: {
      const std::string& s = v.as<std::string>();
      sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      return;
    }
    case VarType::Bytes: {
      const Bytes& b = v.as<Bytes>();
      sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
      return;
    }
    case VarType::Object: break;
  }
  throw vbError(VbError::TypeMismatch);
}

}  // namespace

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
  if (rc != SQLITE_OK) db.raise(rc);
  if (!stmt_) throw ProviderError(OleDbError::ErrorsInCommand, "The command text holds no statement.");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(std::span<const Variant> params) {
  for (std::size_t i = 0; i < params.size(); ++i) bindValue(stmt_, static_cast<int>(i + 1), params[i]);
}

void Statement::reset() { sqlite3_reset(stmt_); }

void Statement::resetAndRelease() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.raise(rc);
}

void Statement::bindInteger(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::bindReal(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

void Statement::bindText(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bindTextInPlace(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) sqlite3_bind_zeroblob(stmt_, index, 0);
  else sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

std::vector<RowsetColumn> Statement::columns() const {
  std::vector<RowsetColumn> columns;
  int count = sqlite3_column_count(stmt_);
  for (int c = 0; c < count; ++c) {
    const char* decl = sqlite3_column_decltype(stmt_, c);
    columns.push_back(RowsetColumn{sqlite3_column_name(stmt_, c), ColumnTypeOf(decl ? decl : "")});
  }
  return columns;
}

std::vector<std::vector<Variant>> Statement::readRows(const std::vector<RowsetColumn>& columns, std::size_t limit) {
  std::vector<std::vector<Variant>> rows;
  while (rows.size() < limit && step()) {
    std::vector<Variant> row;
    row.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) row.push_back(valueAt(columns, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

Variant Statement::valueAt(const std::vector<RowsetColumn>& columns, std::size_t c) const {
  const int column = static_cast<int>(c);
  const ColumnType& type = columns[c].type;
  sqlite3_value* value = sqlite3_column_value(stmt_, column);
  const int storage = sqlite3_value_type(value);
  if (storage == SQLITE_NULL) return Variant(Null{});
  if (type.kind != ValueKind::Currency && type.kind != ValueKind::Decimal) return typedValue(value, storage, type);
  std::optional<Variant> exact = ExactColumnValue(stmt_, column, type);
  if (!exact) unfitValue(columns, c);
  return std::move(*exact);
}

void Statement::unfitValue(const std::vector<RowsetColumn>& columns, std::size_t c) const {
  // Named by the row's first column (its key, for the account set's tables), so that the record can be found.
  std::string where;
  if (c > 0 && sqlite3_column_type(stmt_, 0) != SQLITE_NULL)
    where = " of the row where " + columns[0].name + " = " + CStr(valueAt(columns, 0));
  const char* declared = sqlite3_column_decltype(stmt_, static_cast<int>(c));
  throw ProviderError(OleDbError::DataOverflow, "The value '" + Left(StoredNumberText(stmt_, static_cast<int>(c)), 128) +
                                                    "' in column " + columns[c].name + where + " does not fit its type " +
                                                    (declared ? declared : "") + ".");
}

Rowset Statement::readAll() {
  Rowset rowset{columns(), {}};
  rowset.rows = readRows(rowset.columns);
  return rowset;
}

std::int64_t Statement::integerAt(int column) const { return sqlite3_column_int64(stmt_, column); }

namespace {

// The size of the log, in frames, from which a commit checkpoints it into the file (SQLite's own default).
constexpr int kAutoCheckpointFrames = 1000;

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Byte 18 of a database header is 2 for a file in WAL mode.
bool isWalFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[20] = {};
  return in.read(header, sizeof header) && header[18] == 2;
}

// A file name as the path of an SQLite URI: every byte but the unreserved ones and "/" percent-encoded.
std::string uriPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// A fault of the storage under the file, not of the file: what a full or failing disk gives.
bool isStorageFault(int extendedCode) {
  switch (extendedCode & 0xFF) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY: return true;
    default: return false;
  }
}

}  // namespace

Database::Database(const std::string& path, Mode mode) : path_(path) {
  bool exists = fileExists(path);
  if (mode == Mode::CreateNew && exists)
    throw ProviderError(OleDbError::Fail, "The database file '" + path + "' already exists.");
  if (mode != Mode::CreateNew && !exists)
    throw ProviderError(OleDbError::Fail, "Cannot open the database file '" + path + "': it does not exist.");
  const bool logBeside = fileExists(path + "-wal") || fileExists(path + "-shm") || fileExists(path + "-journal");
  open(path, SQLITE_OPEN_READWRITE | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0));
  openedFile_ = identityOf(path);
  // A write-protected file in WAL mode can be read the ordinary way only beside a shared-memory file,
  // which read-only storage does not let SQLite make. With no log and no journal beside it, every
  // committed change is in the file itself, and this connection cannot change it: it is read as an
  // immutable file.
  if (sqlite3_db_readonly(db_, "main") == 1 && isWalFile(path) && !fileExists(path + "-wal") &&
      !fileExists(path + "-journal"))
    reopenImmutable();
  try {
    configure(mode);
  } catch (const AutomationError&) {
    // The first read of a file in WAL mode makes its log and shared-memory index beside it. Where the
    // storage cannot hold them (full), the files the attempt made are taken away again: opening a file
    // must leave nothing behind. A connection that will only read then reads the file as it stands,
    // as on read-only storage: with no log beside it every commit is in the file, and no other
    // program's connection can start writing while it cannot make its own shared-memory index.
    const bool storageFault = isStorageFault(sqlite3_extended_errcode(db_));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (!storageFault || logBeside || readAsImmutable_ || !isWalFile(path)) throw;
    for (const char* made : {"-wal", "-shm"}) ::unlink((path + made).c_str());
    if (mode != Mode::ReadExisting) throw;
    reopenImmutable();
    try {
      configure(mode);
    } catch (...) {
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw;
    }
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

void Database::reopenImmutable() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  open("file:" + uriPath(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  // Read as it stands, never taken up again (unchangedSinceOpen).
  readAsImmutable_ = true;
}

void Database::configure(Mode mode) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, noteStatement, this);
  sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
  // The plan of a kept statement never depends on the values bound to it: otherwise SQLite compiles
  // a statement again whenever the pattern bound to a LIKE changes. The range such a LIKE needs is
  // written out by the rewriter (like_bounds.h).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
  if (mode == Mode::CreateNew) execScript("PRAGMA journal_mode=WAL");
  const bool logged = WriteWithoutSyncPerCommit(db_);
  sqlite3_commit_hook(
      db_,
      [](void* self) {
        auto* database = static_cast<Database*>(self);
        database->committedSinceSync_ = database->committedSinceOpen_ = true;
        database->writeBegun_ = false;
        return 0;
      },
      this);
  // In place of SQLite's own automatic checkpoint, at the same size of the log.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int frames) {
        if (frames >= kAutoCheckpointFrames) static_cast<Database*>(self)->checkpoint(SQLITE_CHECKPOINT_PASSIVE, nullptr);
        return SQLITE_OK;
      },
      this);
  sqlite3_rollback_hook(db_, [](void* self) { static_cast<Database*>(self)->writeBegun_ = false; }, this);
  if (mode == Mode::CreateNew) {
    execScript("BEGIN IMMEDIATE");
    InstallEngineSchema(*this);
    execScript("COMMIT");
  }
  // The catalogue's views are temporary: their commit writes nothing of the file that a sync would
  // owe it, and a connection that only reads closes without one.
  const bool committed = committedSinceSync_;
  catalogListsDisabled_ = AttachCatalog(*this);
  committedSinceSync_ = committed;
  RegisterFunctions(*this);
  openedAtSchema_ = schemaVersion();
  if (logged && !readAsImmutable_ && sqlite3_db_readonly(db_, "main") == 0) {
    watch_.emplace(path_, db_);
    watch_->Note();
  }
}

void Database::open(const std::string& uri, int flags) {
  int rc = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) + SystemReason(db_, rc) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw ProviderError(OleDbError::Fail, "Cannot open the database file '" + path_ + "': " + message);
  }
}

int Database::schemaVersion() {
  return static_cast<int>(runKept("PRAGMA schema_version").value_or(-1));
}

std::optional<std::int64_t> Database::runKept(std::string_view sql) {
  auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const KeptStatement& k) { return k.sql == sql; });
  if (kept == kept_.end()) kept = kept_.insert(kept_.end(), {std::string(sql), std::make_unique<Statement>(*this, sql)});
  Statement& statement = *kept->statement;
  struct ResetAfter {
    Statement& statement;
    ~ResetAfter() { statement.reset(); }
  } resetAfter{statement};
  if (!statement.step()) return std::nullopt;
  const std::int64_t first = statement.integerAt(0);
  while (statement.step()) {
  }
  return first;
}

std::optional<Database::FileIdentity> Database::identityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool Database::unchangedSinceOpen() {
  // While this connection holds the file open, its inode cannot be handed to another file: another
  // identity at the path is another file put there.
  if (readAsImmutable_ || !openedFile_ || identityOf(path_) != openedFile_) return false;
  try {
    return schemaVersion() == openedAtSchema_;
  } catch (const AutomationError&) {
    return false;
  }
}

bool Database::settleForKeeping() noexcept {
  try {
    endHeldRead();
    makeDurable();  // of what it wrote before
  } catch (const AutomationError&) {
    return false;
  }
  return !inTransaction();
}

std::unique_ptr<Database> TakeUpKept(std::unique_ptr<Database>& kept, const std::string& path) {
  if (!kept || kept->path() != path) return nullptr;
  std::unique_ptr<Database> db = std::move(kept);
  if (db->unchangedSinceOpen()) return db;
  return nullptr;  // closed here, before the caller opens the file anew
}

int Database::noteStatement(unsigned, void* self, void* stmt, void* traced) {
  // The engine tells each statement as it starts, as its own text, or as "-- " and its text when it
  // runs within another statement; a trigger it fires comes with the statement that fired it, told
  // already, as "-- " and the trigger's name. A trigger holds plain reads and writes only: it is not
  // looked at again.
  const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
  const char* told = static_cast<const char*>(traced);
  if (sql && told && told != sql && !(std::strncmp(told, "-- ", 3) == 0 && std::strcmp(told + 3, sql) == 0)) return 0;
  if (!sql || !CannotChangeSchema(sql))
    static_cast<Database*>(self)->schemaMayHaveChanged_ = true;
  return 0;
}

void Database::prepareWrite() {
  // Inside a transaction only this connection can change the schema, and every transaction begins with a
  // statement that is not a plain read or write: the schema is asked at a transaction's first write and
  // again only after this connection ran something else.
  if (schemaMayHaveChanged_ || !inTransaction()) {
    if (schemaVersion() != engineSchemaSeenAt_) {
      // The schema changed since the last write, here or in another program: a prepared write may name
      // a column's type that is no longer so.
      statements_.forgetWrites();
      if (!HasEngineSchema(*this)) InstallEngineSchema(*this);
      // The views read the schema as it stands; only the table of disabled triggers is named in them.
      if (HasDisabledTriggerTable(*this) != catalogListsDisabled_) catalogListsDisabled_ = AttachCatalog(*this);
      engineSchemaSeenAt_ = schemaVersion();
    }
    schemaMayHaveChanged_ = false;
  }
  // Only before the transaction's own first change: a trigger it disabled itself stays so until it ends.
  if (writeBegun_) return;
  writeBegun_ = true;
  EnableTriggersLeftDisabled(*this);
}

void Database::beginHeldRead() {
  if (!holdReads_ || inTransaction()) return;
  execScript("BEGIN");
  heldReadOpen_ = true;
}

void Database::endHeldRead() {
  if (holdsRead()) execScript("COMMIT");
  holdReads_ = heldReadOpen_ = false;
}

namespace {

// The pragmas whose argument names what to read rather than a setting to change.
constexpr const char* kReadingPragmas[] = {"table_info", "table_xinfo", "index_info", "index_xinfo", "index_list",
                                           "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check"};

// A pragma with an argument sets something (query_only, journal_mode, case_sensitive_like...): refused,
// so that no statement can switch writes on again, and none can change how the connection reads for
// the pages of the call that take it up later (read_session.h).
int refuseWayOutOfQueryOnly(void*, int action, const char* first, const char* second, const char*, const char*) {
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
  if (action != SQLITE_PRAGMA || !second) return SQLITE_OK;
  for (const char* reading : kReadingPragmas)
    if (first && sqlite3_stricmp(first, reading) == 0) return SQLITE_OK;
  return SQLITE_DENY;
}

}  // namespace

void Database::forbidWrites() {
  if (writesForbidden_) return;
  writesForbidden_ = true;
  watch_.reset();  // nothing of it will be in the log
  execScript("PRAGMA query_only=1");
  sqlite3_set_authorizer(db_, refuseWayOutOfQueryOnly, nullptr);
}

void Database::makeDurable() {
  if (!committedSinceSync_) return;
  committedSinceSync_ = false;
  if (overwrittenByAnother()) throw OverwrittenError(path_);
  SyncLog(path_);
}

int Database::checkpoint(int mode, int* logFrames) noexcept {
  if (overwrittenByAnother()) return SQLITE_ABORT;
  int frames = -1, done = -1;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &frames, &done);
  if ((rc & 0xFF) == SQLITE_FULL && cutLogTail()) rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &frames, &done);
  if (watch_) {
    if (rc == SQLITE_OK && done == frames) watch_->Note();
    else watch_->Forget();
  }
  if (logFrames) *logFrames = frames;
  return rc;
}

bool Database::cutLogTail() noexcept {
  if (inTransaction() || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  const bool cut = CutUncommittedLogTail(path_ + "-wal");
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return cut;
}

bool Database::emptyLog() noexcept {
  int logFrames = -1;
  sqlite3_busy_timeout(db_, 0);
  const int emptied = checkpoint(SQLITE_CHECKPOINT_TRUNCATE, &logFrames);
  sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
  return emptied == SQLITE_OK && logFrames == 0;
}

Database::~Database() {
  try {
    makeDurable();
  } catch (const AutomationError&) {
    // Nobody is left to tell: a caller that must know closes through makeDurable first.
  }
  const bool overwritten = overwrittenByAnother();
  // SQLite's checkpoint as the file's last connection closes cannot make room as ours does.
  if (!overwritten && committedSinceOpen_ && !inTransaction()) checkpoint(SQLITE_CHECKPOINT_PASSIVE, nullptr);
  if (overwritten) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  statements_.clear();
  kept_.clear();
  sqlite3_close_v2(db_);
  // The log's frames are pages of the content written over; the next connection to the file would read
  // them over the new content.
  if (overwritten && identityOf(path_) == openedFile_) ::truncate((path_ + "-wal").c_str(), 0);
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void Database::raise(int rc) const { throw EngineError(db_, rc); }

bool CannotChangeSchema(const char* sql) {
  const char* at = sql;
  // Past blanks and comments to the first word.
  while (*at) {
    if (*at == ' ' || (*at >= '\t' && *at <= '\r')) {
      ++at;
    } else if (at[0] == '-' && at[1] == '-') {
      while (*at && *at != '\n') ++at;
    } else if (at[0] == '/' && at[1] == '*') {
      const char* close = std::strstr(at + 2, "*/");
      if (!close) return false;
      at = close + 2;
    } else {
      break;
    }
  }
  // A byte with the bit of lower case set is a lower-case letter exactly when the byte is a letter; the
  // first letter picks the one word to compare with, byte by byte, so that the text's end stops it.
  auto lower = [](char c) { return static_cast<char>(c | 0x20); };
  const char* plain = nullptr;
  switch (lower(at[0])) {
    case 's': plain = "select"; break;
    case 'i': plain = "insert"; break;
    case 'u': plain = "update"; break;
    case 'd': plain = "delete"; break;
    default: return false;
  }
  for (int k = 1; k < 6; ++k)
    if (lower(at[k]) != plain[k]) return false;
  const char next = lower(at[6]);
  return next < 'a' || next > 'z';
}

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void Database::execScript(std::string_view sql) {
  std::string text(sql);
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise(rc);
}

void Database::tryExec(std::string_view sql) noexcept {
  std::string text(sql);
  sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
}

std::optional<std::int64_t> Database::insertedKey(std::string_view table, std::string_view column) {
  // Only an INTEGER PRIMARY KEY, which stands for the rowid, may be AUTOINCREMENT.
  int autoincrement = 0;
  if (sqlite3_table_column_metadata(db_, "main", std::string(table).c_str(), std::string(column).c_str(), nullptr,
                                    nullptr, nullptr, nullptr, &autoincrement) != SQLITE_OK ||
      !autoincrement || sqlite3_changes(db_) != 1)
    return std::nullopt;
  return sqlite3_last_insert_rowid(db_);
}

std::optional<std::string> Database::declaredType(std::string_view table, std::string_view column) {
  const char* declared = nullptr;
  int rc = sqlite3_table_column_metadata(db_, nullptr, std::string(table).c_str(), std::string(column).c_str(), &declared,
                                         nullptr, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return std::nullopt;
  return std::string(declared ? declared : "");
}

std::vector<std::string> Database::columnNames(std::string_view table) {
  Variant name(table);
  std::vector<std::string> names;
  for (const auto& row : query("SELECT name FROM pragma_table_info(?1)", {&name, 1}).rows) names.push_back(CStr(row[0]));
  return names;
}

bool Database::leadsAnIndex(std::string_view table, std::string_view column) {
  // Read once for the connection: an index made or dropped later only changes whether a statement
  // rewritten after it reads a range, not what it selects.
  if (!leadingTextColumns_) {
    leadingTextColumns_.emplace();
    for (const auto& [t, c] : TextColumnsLeadingAnIndex(*this)) leadingTextColumns_->insert(LCase(t) + '.' + LCase(c));
  }
  return leadingTextColumns_->count(LCase(std::string(table)) + '.' + LCase(std::string(column))) > 0;
}

Rowset Database::query(std::string_view sql, std::span<const Variant> params) {
  Statement stmt(*this, sql);
  stmt.bind(params);
  return stmt.readAll();
}

void Database::run(std::string_view sql, std::span<const Variant> params) {
  Statement stmt(*this, sql);
  stmt.bind(params);
  while (stmt.step()) {
  }
}

}  // namespace quillane::sql
