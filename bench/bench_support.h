// What the item-type benchmarks share: plain SQLite statements for the raw baseline (its documents are
// written and read by raw_documents.h), the account sets' props strings, and the timing and report of
// one figure beside its baseline.
#pragma once

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accountset/accountset.h"
#include "bench/in_turn.h"
#include "bench/machine_load.h"
#include "bench/raw_documents.h"
#include "platform/automation/automation.h"

namespace bench {

// Records per page: the benchmarks' own, and the program's (its bulk roads and its default).
inline constexpr int kPerPage = 1000, kProgramPerPage = 100;
inline constexpr const char* kNothingLeft = "0xFFFFFFFFFFFFFFFF";

// ---- plain SQLite ----

// With the engine's durability: a WAL file is written without a sync per commit, and what a connection
// committed is synced to the disk once, when it closes.
class Db {
 public:
  explicit Db(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail("open");
    sqlite3_busy_timeout(db_, 30000);
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW &&
        sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0)
      exec("PRAGMA synchronous=NORMAL");
    sqlite3_finalize(mode);
  }
  ~Db() {
    if (sqlite3_total_changes64(db_) > 0) {
      int fd = ::open((path_ + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) ::fsync(fd), ::close(fd);
    }
    sqlite3_close_v2(db_);
  }
  void exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
  }
  sqlite3* handle() const { return db_; }
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
  }

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
};

// A statement prepared once and run many times: bind, step through the rows, reset.
class Stmt {
 public:
  Stmt(Db& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail(sql);
  }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt& bind(int i, std::int64_t v) { return check(sqlite3_bind_int64(stmt_, i, v)); }
  Stmt& bind(int i, std::string_view v) {
    return check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  Stmt& bindBlob(int i, const std::vector<unsigned char>& v) {
    return check(sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  bool step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) db_.fail(sqlite3_sql(stmt_));
    return false;
  }
  void run() {
    while (step()) {
    }
    reset();
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t integer(int c) const { return sqlite3_column_int64(stmt_, c); }
  std::string text(int c) const { return std::string(view(c)); }
  // The text of a column without a copy, valid until the statement steps or resets.
  std::string_view view(int c) const {
    const unsigned char* t = sqlite3_column_text(stmt_, c);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)))
             : std::string_view();
  }
  bool isNull(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
  std::vector<unsigned char> blob(int c) const {
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, c));
    return std::vector<unsigned char>(p, p + sqlite3_column_bytes(stmt_, c));
  }
  // The first column of the first row, 0 when there is none.
  std::int64_t firstInteger() {
    std::int64_t v = step() ? integer(0) : 0;
    reset();
    return v;
  }

 private:
  Stmt& check(int rc) {
    if (rc != SQLITE_OK) db_.fail("bind");
    return *this;
  }
  Db& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// ---- helpers ----

inline std::string numbered(const char* pattern, int n) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

// As the ERP and the program give it: the edition key Setuptype is always there (the import of fees and
// of other classes from 2005 on reads it), empty for the standard edition.
inline std::string props(const std::string& path) {
  return "ConnectString={" + quillane::accountset::ConnectString(path) + "};UserID=16;AcctType=GY;Setuptype=";
}

inline std::int64_t count(const std::string& path, const char* sql) {
  Db db(path);
  Stmt s(db, sql);
  return s.firstInteger();
}

// The link element of Writer::link, read through its statement once per document.
inline void Writer::link(const char* name, Stmt& lookup, std::int64_t id) {
  if (id == 0) return;
  auto [at, unread] = links_.try_emplace({&lookup, id});
  Linked& linked = at->second;
  if (unread) {
    lookup.bind(1, id);
    if (lookup.step()) linked = {true, lookup.text(0), lookup.text(1), lookup.text(2)};
    lookup.reset();
  }
  if (!linked.found) return;
  start(name);
  value("Number", linked.number);
  value("Name", linked.name);
  value("UUID", linked.uuid);
  end();
}

// The process's peak resident memory since it started or since the last resetPeakMemory.
inline long peakMemoryMiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  long kib = -1;
  char line[256];
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  if (status) std::fclose(status);
  if (kib >= 0) return kib / 1024;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Starts the peak of peakMemoryMiB again from what the process holds now, so that a figure covers one
// piece of work and not the set-up before it. False when the system cannot.
inline bool resetPeakMemory() {
  std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (!refs) return false;
  bool done = std::fputs("5", refs) >= 0;
  return std::fclose(refs) == 0 && done;
}

// How much longer than the raw road the engine may take: an export, whose raw road writes plain text
// and checks nothing, and an import.
inline constexpr double kExportRatioTarget = 1.5, kImportRatioTarget = 1.25;

// One figure beside its baseline (the engine measured against the raw road), and whether it meets the
// target.
inline void report(const char* what, int records, const Figure& figure, double target) {
  const double ratio = figure.ratio;
  std::printf("%-9s engine %9.0f records/s   raw %9.0f records/s   raw/engine %5.2f (median of %d rounds in turn, "
              "rounds %.2f-%.2f)  target <= %.2f: %s\n",
              what, records / figure.measured, records / figure.against, ratio, figure.rounds, figure.lowest,
              figure.highest, target, ratio <= target ? "met" : "not met");
}

// Every page of the class behind progID, exported through it; and the pages imported through it.
inline std::vector<std::string> engineExport(const char* progID, const std::string& source, int perPage = kPerPage) {
  quillane::ObjectRef itemType = quillane::CreateObject(progID);
  std::vector<std::string> pages;
  std::string stamp;
  for (;;) {
    std::vector<quillane::Variant> args{props(source), "", perPage, stamp, "", ""};
    if (!quillane::CBool(itemType->Call("Export", args))) throw std::runtime_error("export: " + quillane::CStr(args[5]));
    stamp = quillane::CStr(args[3]);
    if (stamp == kNothingLeft) break;
    pages.push_back(quillane::CStr(args[1]));
  }
  return pages;
}

inline void engineImport(const char* progID, const std::string& target, const std::vector<std::string>& pages) {
  quillane::ObjectRef itemType = quillane::CreateObject(progID);
  for (const std::string& page : pages) {
    std::vector<quillane::Variant> args{props(target), page, ""};
    if (!quillane::CBool(itemType->Call("Import", args))) throw std::runtime_error("import: " + quillane::CStr(args[2]).substr(0, 2000));
  }
}

// ---- the raw road of an item class ----
//
// What the engine must do and the raw road does alike, so that a ratio measures the engine's own work:
// - each page is one call that holds nothing of the account set before or after it: an export call
//   and an import call each open the file, prepare their statements and close the file, as the engine
//   must (between two calls of the library nothing of a file is held, so that a file moved or copied
//   over the path is read as the new file);
// - an export reads each page in one read transaction, the highest stamp first, then each record's
//   detail row and bar codes, the parent once for neighbours that share it, and each linked record
//   once per page (the engine once per call, and a call is a page);
// - an import writes each record in a transaction of its own that takes the write lock at its start,
//   commits to the WAL file without a sync per commit (synchronous NORMAL), syncs the log once at the
//   end of the call and closes the file as its last connection, which folds the log into it.
//
// Where the engine does more than the raw road:
// - per call it parses the props and reads the account set's service pack, through the connection the
//   call goes on with; each connection makes its catalogue views and functions, and the first write of
//   a connection checks that the engine's row-version triggers are in place;
// - an export packs each page into the library's records before it writes them (every column of the
//   item row and of the detail row read into variants, the detail's fields found once per call) and writes them
//   through its schema's check of every value (a linked record that many records name is written and
//   checked where it first stands on the page and copied where it stands again); the raw road reads
//   only the columns the document carries and writes them straight into a plain string that escapes
//   what XML requires, checking nothing (the pages are the same bytes: every run compares them);
// - an import reads each document against the XSD file (libxml2's validation in the same pass) into
//   records by its schema's shape; the raw road gathers each record's texts in one libxml2 SAX pass and
//   checks nothing;
// - its statements go as SQL Server text through its own translation and statement cache, their
//   values read as variants; the raw road prepares each statement once per call and binds its values;
// - every value it writes is checked against the column's declared type, and one that does not fit as
//   given passes the store function, which applies SQL Server's conversion rules (a text into a number
//   column, a decimal's digits, a date's form); the raw road binds the value as it comes;
// - an import runs two more statements per record (24 per department against 22): at the first write of
//   each transaction it asks the schema's version, and whether a trigger was left disabled;
// - it hands each new record and each updated one to the ERP's data access, late bound (the stand-in
//   checks the arguments and stores nothing).

// The raw export of one item class of the account set: pages of perPage rows in stamp order, each
// record with the common keys, what a Detail writes for its detail row, and its bar codes. Each page is
// one call, as an export call of the engine is: it opens the file, prepares its statements (a Detail is
// made on the page's connection and called as detail(itemID, xml)), reads in one read transaction, so
// that the highest stamp, the page and its links are read as they stood together, and closes the file,
// holding nothing of it until the next page.
template <class Detail>
std::vector<std::string> rawItemExport(const std::string& source, int itemClassID, const char* recordName, int perPage) {
  const std::string cls = std::to_string(itemClassID);
  std::vector<std::string> pages;
  std::vector<unsigned char> stamp(8, 0);
  for (;;) {
    Db db(source);
    Stmt maximum(db, ("SELECT MAX(FModifyTime) FROM t_Item WHERE FItemClassID=" + cls + " AND FDeleted=0 AND FItemID<>0").c_str());
    Stmt page(db, ("SELECT FItemID, FNumber, FName, FParentID, FLevel, FDetail, UUID, FDeleted, FModifyTime FROM t_Item "
                   "WHERE FSystemType=1 AND FModifyTime>?1 AND FItemClassID=" + cls +
                   " AND FItemID<>0 ORDER BY FModifyTime LIMIT ?2").c_str());
    Stmt parent(db, ("SELECT FNumber, FName, UUID FROM t_Item WHERE FItemID=?1 AND FItemClassID=" + cls).c_str());
    Stmt barCodes(db, ("SELECT FBarCode, FRemark FROM t_BarCode WHERE FTypeID=" + cls + " AND FItemID=?1").c_str());
    Detail detail(db);
    db.exec("BEGIN");
    maximum.firstInteger();
    page.bindBlob(1, stamp).bind(2, perPage);
    Writer xml(recordName);
    int rows = 0;
    std::int64_t lastParent = 0;
    std::string parentNumber, parentName, parentUUID;
    while (page.step()) {
      ++rows;
      xml.start(recordName);
      xml.value("Name", page.view(2));
      xml.value("Number", page.view(1));
      std::int64_t parentID = page.integer(3);
      if (parentID != lastParent) {
        lastParent = parentID;
        parentNumber = parentName = parentUUID = "";
        parent.bind(1, parentID);
        if (parent.step()) parentNumber = parent.text(0), parentName = parent.text(1), parentUUID = parent.text(2);
        parent.reset();
      }
      if (!parentNumber.empty()) {
        xml.start("Parent");
        xml.value("Number", parentNumber);
        xml.value("Name", parentName);
        xml.value("UUID", parentUUID);
        xml.end();
      }
      xml.value("Level", page.view(4));
      xml.value("IsDetail", page.integer(5) ? "1" : "0");
      xml.value("UUID", page.view(6));
      xml.value("IsDelete", page.view(7));
      detail(page.integer(0), xml);
      barCodes.bind(1, page.integer(0));
      while (barCodes.step()) {
        xml.start("BarCodes");
        xml.value("BarCode", barCodes.view(0));
        xml.value("Remark", barCodes.view(1));
        xml.end();
      }
      barCodes.reset();
      xml.end();
      stamp = page.blob(8);
    }
    page.reset();
    db.exec("COMMIT");
    if (rows == 0) break;
    pages.push_back(xml.finish());
  }
  return pages;
}

// What the raw import hands the detail step of one detail record: its item row and its texts.
struct RawItem {
  std::int64_t id, parent;
  std::string_view number, shortNumber, name;
  const RawRecord& texts;
};

// The raw import of the pages into the item class and its detail table: each record in a transaction of
// its own that takes the write lock at its start, as the engine's do, its item row matched by number or
// inserted with an empty detail row, detail(record) writing the detail row of a detail record (a group
// loses its row), the item row updated, the descendants renumbered and the bar codes replaced. Every
// statement, the transaction's own included, is prepared once per call; each page is read by a SAX
// pass that hands on each record as its end tag is read.
inline void rawItemImport(Db& db, int itemClassID, const std::string& table, const std::vector<std::string>& pages,
                          const std::function<void(const RawItem&)>& detail) {
  const std::string cls = std::to_string(itemClassID);
  Stmt byNumberAndName(db, ("SELECT FItemID FROM t_Item WHERE FItemClassID=" + cls + " AND FNumber=?1 AND FName=?2").c_str());
  Stmt byNumber(db, ("SELECT FItemID, FName, FDetail FROM t_Item WHERE FItemClassID=" + cls + " AND FNumber=?1").c_str());
  Stmt newItem(db, ("INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) VALUES (" + cls +
                    ",1,1,0,?1,?2)").c_str());
  Stmt newDetail(db, ("INSERT INTO " + table + " (FItemID,FNumber,FName) VALUES (?1,?2,?3)").c_str());
  Stmt dropDetail(db, ("DELETE FROM " + table + " WHERE FItemID=?1").c_str());
  Stmt updateItem(db, ("UPDATE t_Item SET FNumber=?2, FFullNumber=?2, FShortNumber=?3, FName=?4, FParentID=?5, "
                       "FDetail=?6, FLevel=?7, FDeleted=?8, FSystemType=1, UUID=?9 WHERE FItemClassID=" + cls +
                       " AND FItemID=?1").c_str());
  Stmt parentIsGroup(db, ("UPDATE t_Item SET FDetail=0 WHERE FItemID=?1 AND FItemID<>0 AND FItemClassID=" + cls).c_str());
  // The rows below a number, as a range of the number index: "n." <= FNumber < "n/" under NOCASE is
  // exactly the numbers that start with "n.". (A LIKE with a bound pattern would be compiled again for
  // every record.)
  Stmt fullNumbers(db, ("UPDATE t_Item SET FFullNumber=FNumber WHERE FNumber >= ?1 AND FNumber < ?2 AND FItemClassID=" + cls).c_str());
  Stmt detailNumbers(db, ("UPDATE " + table + " SET FNumber=i.F1 FROM (SELECT FNumber F1, FItemID FID1 FROM t_Item "
                          "WHERE FNumber >= ?1 AND FNumber < ?2 AND FItemClassID=" + cls + ") i WHERE FItemID=i.FID1").c_str());
  Stmt detailParent(db, ("UPDATE " + table + " SET FParentID=?2 WHERE FItemID=?1").c_str());
  Stmt dropBarCodes(db, ("DELETE FROM t_BarCode WHERE FTypeID=" + cls + " AND FItemID=?1").c_str());
  Stmt newBarCode(db, ("INSERT INTO t_BarCode (FTypeID,FItemID,FBarCode,FRemark) VALUES (" + cls + ",?1,?2,?3)").c_str());
  Stmt begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT");
  RawPageReader reader([&](const RawRecord& r) {
    const std::string_view number = r.text("Number"), name = r.text("Name");
    const bool isDetail = r.text("IsDetail") != "0";
    begin.run();
    std::int64_t parent = 0;
    if (const RawRecord::Element* p = r.find("Parent"))
      parent = byNumberAndName.bind(1, p->child("Number")).bind(2, p->child("Name")).firstInteger();
    std::int64_t id = byNumber.bind(1, number).firstInteger();
    if (id == 0) {
      newItem.bind(1, number).bind(2, name).run();
      id = sqlite3_last_insert_rowid(db.handle());
      if (isDetail) newDetail.bind(1, id).bind(2, number).bind(3, name).run();
    }
    const std::string_view shortNumber = number.substr(number.rfind('.') + 1);
    if (isDetail)
      detail(RawItem{id, parent, number, shortNumber, name, r});
    else
      dropDetail.bind(1, id).run();
    updateItem.bind(1, id).bind(2, number).bind(3, shortNumber).bind(4, name).bind(5, parent).bind(6, isDetail ? 1 : 0)
        .bind(7, std::atoi(std::string(r.text("Level")).c_str())).bind(8, std::atoi(std::string(r.text("IsDelete")).c_str()))
        .bind(9, r.text("UUID")).run();
    parentIsGroup.bind(1, parent).run();
    const std::string below = std::string(number) + ".", beyond = std::string(number) + "/";
    fullNumbers.bind(1, below).bind(2, beyond).run();
    detailNumbers.bind(1, below).bind(2, beyond).run();
    detailParent.bind(1, id).bind(2, parent).run();
    dropBarCodes.bind(1, id).run();
    r.each("BarCodes", [&](const RawRecord::Element& b) {
      newBarCode.bind(1, id).bind(2, b.child("BarCode")).bind(3, b.child("Remark")).run();
    });
    commit.run();
  });
  for (const std::string& page : pages) reader.read(page);
}

// ---- one run ----

// The durability settings the raw road writes with: its journal mode and synchronous setting.
inline std::string rawSettings(const std::string& path) {
  Db db(path);
  Stmt mode(db, "PRAGMA journal_mode"), synchronous(db, "PRAGMA synchronous");
  std::string text = mode.step() ? mode.text(0) : "?";
  return "journal mode " + text + ", synchronous " + (synchronous.step() ? synchronous.text(0) : "?");
}

// The same as the engine's own connection component sees them.
inline std::string engineSettings(const std::string& path) {
  quillane::ObjectRef connection = quillane::CreateObject("VLMConnection.Connection");
  connection->Let("ConnString", quillane::Variant(quillane::accountset::ConnectString(path)));
  auto value = [&](const char* pragma) {
    std::vector<quillane::Variant> args{std::string(pragma)};
    quillane::ObjectRef rs = connection->Call("GetAnyRecordSet", args).object();
    std::vector<quillane::Variant> column{quillane::Variant(std::int32_t{0})};
    return quillane::CStr(rs->Invoke("Fields", quillane::InvokeKind::Get, column).object()->Get("Value"));
  };
  std::string text = "journal mode " + value("PRAGMA journal_mode") + ", synchronous " + value("PRAGMA synchronous");
  std::vector<quillane::Variant> none;
  connection->Call("CloseConn", none);
  return text;
}

// The raw road must write what the engine writes, or its time is not that of the same work: throws,
// naming the first page and byte where the two differ and showing both from there.
inline void expectSamePages(const std::vector<std::string>& engine, const std::vector<std::string>& raw) {
  if (engine.size() != raw.size())
    throw std::runtime_error("the engine wrote " + std::to_string(engine.size()) + " pages, the raw road " +
                             std::to_string(raw.size()));
  for (std::size_t page = 0; page < engine.size(); ++page) {
    const std::string &e = engine[page], &r = raw[page];
    if (e == r) continue;
    const std::size_t at = static_cast<std::size_t>(std::mismatch(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(std::min(e.size(), r.size())), r.begin()).first - e.begin());
    const std::size_t from = at < 80 ? 0 : at - 80;
    throw std::runtime_error("page " + std::to_string(page + 1) + " differs from byte " + std::to_string(at) +
                             ":\n  engine: ..." + e.substr(from, 240) + "\n  raw:    ..." + r.substr(from, 240));
  }
}

// An item type's benchmark: its class, its records and links, and its raw road.
struct ItemBench {
  const char* progID;
  std::int32_t dataType;  // the facade's ItemObject of the class, for the program's own paging
  int records;  // the class's records the source holds, groups included, unless the command line says
  std::function<std::string(int records)> caption;         // printed first
  std::function<void(Db&, int offset)> writeLinkTargets;  // under identifiers moved by offset
  std::function<void(Db&, int records)> writeRecords;
  std::function<std::vector<std::string>(const std::string& source, int perPage)> rawExport;
  std::function<void(const std::string& target, const std::vector<std::string>& pages)> rawImport;
  // Throws when the account set does not hold the records the import was to write.
  std::function<void(const std::string& path, const char* who, int records)> expect;
};

// The program's bulk export of the class: every page of 100 (the program's default) through the
// facade into one file, as `quillane export --bulk` pages it.
inline void programExport(std::int32_t dataType, const std::string& source, const std::string& file) {
  quillane::ObjectRef facade = quillane::CreateObject("Quillane.clsExpImp");
  std::vector<quillane::Variant> args{props(source), dataType, file, std::int32_t{kProgramPerPage}, "", "", ""};
  if (!quillane::CBool(facade->Call("ExportPreIOToFile", args)))
    throw std::runtime_error("bulk export: " + quillane::CStr(args[6]));
}

// The rounds of each figure. An export of the records takes a fraction of a second, so a pause of the
// machine moves one round's ratio far; an import takes seconds, its pages in turn; the bulk export of
// ten times as many takes ten times as long as the other side, which a pause may hit alone.
inline constexpr int kExportRounds = 9, kImportRounds = 3, kPagingRounds = 5;

// The figures a run takes, all unless the command line names some.
struct Figures {
  bool exportFigure = true, importFigure = true, importByHundred = true, paging = true;
  bool once = false;  // one round each, to count the engine's instructions under a profiler
};

inline Figures figuresOf(int argc, char** argv, int first) {
  Figures figures;
  if (argc <= first) return figures;
  figures = {false, false, false, false, false};
  for (int k = first; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "export") figures.exportFigure = true;
    else if (word == "import") figures.importFigure = true;
    else if (word == "import100") figures.importByHundred = true;
    else if (word == "paging") figures.paging = true;
    else if (word == "once") figures.once = true;
    else throw std::runtime_error("unknown figure \"" + word + "\": export, import, import100, paging or once");
  }
  if (!figures.exportFigure && !figures.importFigure && !figures.importByHundred && !figures.paging)
    figures.exportFigure = figures.importFigure = figures.importByHundred = figures.paging = true;
  return figures;
}

// "<program> [records [figure...] [once]]": exports the source through the engine and the raw road, in
// turn for kExportRounds rounds, and checks that both wrote the same pages; imports the pages into two
// new account sets per round, page by page in turn, for kImportRounds rounds, in pages of kPerPage and
// again in pages of the program's kProgramPerPage; prints the durability settings of both sides, both
// rates and their ratio, and checks what arrived in every round. Last, the program's bulk export of ten
// times as many records is timed against that of the given count, in turn for kPagingRounds rounds: a
// page costs the same wherever it lies, so the figure stays near 10. The load of the machine is printed
// at the start and at the end. Figures named on the command line (export, import, import100, paging)
// are taken alone; "once" takes each in one round. Returns the process's exit code.
inline int Run(const ItemBench& bench, int argc, char** argv) {
  try {
    const int records = argc > 1 ? std::atoi(argv[1]) : bench.records;
    if (records < 1) throw std::runtime_error(std::string("usage: ") + argv[0] + " [records [figure...] [once]]");
    const Figures figures = figuresOf(argc, argv, 2);
    auto rounds = [&](int usual) { return figures.once ? 1 : usual; };
    std::string pattern = (std::filesystem::temp_directory_path() / "quillane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    const std::filesystem::path folder = pattern;
    // A registry of the run's own, so that no conflict rule or schema path of the machine applies.
    setenv("QUILLANE_REGISTRY", (folder / "registry.ini").c_str(), 1);
    auto newAccountSet = [&](const std::string& name, int linkOffset) {
      std::string path = (folder / name).string();
      quillane::accountset::CreateEmpty(path);
      Db db(path);
      bench.writeLinkTargets(db, linkOffset);
      return path;
    };
    auto sourceOf = [&](const char* name, int count) {
      std::string source = newAccountSet(name, 0);
      Db db(source);
      bench.writeRecords(db, count);
      return source;
    };
    std::string source = sourceOf("source.db", records);
    std::printf("%s; pages of %d\n", bench.caption(records).c_str(), kPerPage);
    const LoadWatch load;
    {
      const std::string probe = newAccountSet("settings.db", 7000);
      std::printf("engine: %s; raw: %s\n", engineSettings(probe).c_str(), rawSettings(probe).c_str());
    }

    // Each side exports all its pages within its turn. Page by page in turn, each would evict what
    // the other holds in the processor's caches between its calls: that cost the engine, whose calls
    // touch far more memory, half its time again, and the raw road nothing. A page of an import takes
    // long enough for that not to count.
    std::vector<std::string> enginePages, rawPages;
    if (figures.exportFigure) {
      report("export", records, overRounds(rounds(kExportRounds), [&](int round) {
               return inTurn(round, [&] { enginePages = engineExport(bench.progID, source); },
                             [&] { rawPages = bench.rawExport(source, kPerPage); });
             }), kExportRatioTarget);
      expectSamePages(enginePages, rawPages);
    }

    // The pages of one size imported by both sides into account sets of each round's own.
    auto importFigure = [&](const char* what, int perPage) {
      std::vector<std::string> pages = engineExport(bench.progID, source, perPage);
      expectSamePages(pages, bench.rawExport(source, perPage));
      report(what, records, overRounds(rounds(kImportRounds), [&](int round) {
               const std::string name = std::string(what) + "-" + std::to_string(round);
               const std::string engineTarget = newAccountSet(name + "-engine.db", 7000);
               const std::string rawTarget = newAccountSet(name + "-raw.db", 7000);
               Sides times;
               for (std::size_t page = 0; page < pages.size(); ++page)
                 times += inTurn(round + static_cast<int>(page),
                                 [&] { engineImport(bench.progID, engineTarget, {pages[page]}); },
                                 [&] { bench.rawImport(rawTarget, {pages[page]}); });
               bench.expect(engineTarget, "the engine", records);
               bench.expect(rawTarget, "the raw baseline", records);
               return times;
             }), kImportRatioTarget);
    };
    if (figures.importFigure) importFigure("import", kPerPage);
    if (figures.importByHundred) importFigure("import100", kProgramPerPage);

    if (figures.paging) {
      std::string larger = sourceOf("larger.db", records * 10);
      const std::string file = (folder / "bulk.xml").string();
      Figure paging = overRounds(rounds(kPagingRounds), [&](int round) {
        return inTurn(round, [&] { programExport(bench.dataType, larger, file); },
                      [&] { programExport(bench.dataType, source, file); });
      });
      std::printf("paging  the program's bulk export of %d records takes %.1f times as long as that of %d (%.2f s "
                  "against %.2f s; median of %d rounds in turn, rounds %.1f-%.1f)\n",
                  records * 10, paging.ratio, records, paging.measured, paging.against, paging.rounds, paging.lowest,
                  paging.highest);
    }
    load.finish();

    std::filesystem::remove_all(folder);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
}

}  // namespace bench
