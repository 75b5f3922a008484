/*
 * Holds the loop every importer runs over a document's records and the tallies it keeps in
 * ImportCounts. ImportEachRecord calls the importer's own function for each record, then yields
 * and reports progress. It counts each record as imported, skipped or failed. A storage fault ends
 * the loop; StopAtStorageFault writes its cause into counts.stoppedBy, and ReportCallError later
 * keeps the earlier error lines in front of that stop. The remaining helpers are used inside an
 * importer's per-record work: one reads back an inserted key, one guards the parent tree against
 * cycles, and two read record text for error lines.
 */
#include "exchange/modFunction_import.h"

#include <limits>
#include <optional>
#include <set>

#include "exchange/mdlLanguage.h"
#include "exchange/modFunction_connection.h"
#include "exchange/modFunction_errors.h"
#include "platform/automation/vbconv.h"
#include "platform/automation/yield.h"
#include "platform/sql/connection.h"
#include "platform/sql/database.h"
#include "platform/sql/errors.h"

namespace quillane::modFunction {
namespace {

using mdlLanguage::LoadLangString;

// The cause of a storage fault in words, untranslated; null for any other error.
const char* storageFaultCause(const AutomationError& e) {
  // Only errors raised by the provider can be storage faults; an error from any other source is
  // treated as a statement or record error.
  if (e.source != sql::kProviderSource) return nullptr;
  switch (static_cast<sql::OleDbError>(e.number)) {
    case sql::OleDbError::StorageFull: return "磁盘已满";
    case sql::OleDbError::PermissionDenied: return "账套只读";
    case sql::OleDbError::StorageIOFault: return "读写错误";
    case sql::OleDbError::Fail: return "账套无法打开或已损坏";
    // The wait for another program's lock is over once, for every record alike.
    case sql::OleDbError::Timeout: return "账套被另一程序锁定";
    default: return nullptr;
  }
}

// The sum is taken in 64 bits so it cannot wrap. For example, 2147483647 + 1 stays at 2147483647
// rather than turning negative, so a tally never runs backwards.
std::int32_t saturatedSum(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                          : static_cast<std::int32_t>(sum);
}

}  // namespace

// A reason already listed gains the records; a new reason is appended. This keeps one entry per
// reason, in the order the reasons were first met.
void ImportCounts::Skip(const std::string& reason, std::int32_t records) {
  for (auto& [known, count] : skipped)
    if (known == reason) {
      count = saturatedSum(count, records);
      return;
    }
  skipped.emplace_back(reason, records);
}

std::int32_t ImportCounts::SkippedTotal() const {
  std::int32_t total = 0;
  for (const auto& entry : skipped) total = saturatedSum(total, entry.second);
  return total;
}

// Skipped reasons are merged through Skip, so duplicates join. The first stoppedBy found is kept,
// and the two flags are set when either side set them.
void ImportCounts::Add(const ImportCounts& other) {
  imported = saturatedSum(imported, other.imported);
  failed = saturatedSum(failed, other.failed);
  for (const auto& [reason, count] : other.skipped) Skip(reason, count);
  if (stoppedBy.empty()) stoppedBy = other.stoppedBy;
  brokenOff = brokenOff || other.brokenOff;
  refused = refused || other.refused;
}

std::shared_ptr<TrzRecord> ImportCounts::ToRecord() const {
  auto record = std::make_shared<TrzRecord>();
  record->SetValue("Imported", imported);
  record->SetValue("Failed", failed);
  auto reasons = std::make_shared<TrzRecord>();
  for (const auto& [reason, count] : skipped) reasons->SetValue(reason, count);
  record->SetObject("Skipped", reasons);
  record->SetValue("StoppedBy", stoppedBy);
  record->SetValue("BrokenOff", brokenOff);
  record->SetValue("Refused", refused);
  return record;
}

ImportCounts ImportCounts::FromRecord(const TrzRecord& record) {
  ImportCounts counts;
  counts.imported = CLng(record.GetValue("Imported", std::int32_t{0}));
  counts.failed = CLng(record.GetValue("Failed", std::int32_t{0}));
  // Reasons go through Skip, so a record holding the same reason twice is read back as one summed
  // entry.
  if (std::shared_ptr<TrzRecord> reasons = record.GetRecord("Skipped"))
    for (const auto& [reason, count] : reasons->Entries()) counts.Skip(reason, CLng(count));
  counts.stoppedBy = RecordText(record, "StoppedBy");
  counts.brokenOff = CBool(record.GetValue("BrokenOff", false));
  counts.refused = CBool(record.GetValue("Refused", false));
  return counts;
}

ImportCounts ImportCounts::Of(const ObjectRef& object) {
  // A member that holds no TrzRecord reads as empty counts rather than raising.
  std::shared_ptr<TrzRecord> record = object->Get("ImportCounts").objectAs<TrzRecord>();
  return record ? FromRecord(*record) : ImportCounts();
}

bool IsStorageFault(const AutomationError& e) { return storageFaultCause(e) != nullptr; }

AutomationError StopAtStorageFault(const AutomationError& e, ImportCounts& counts) {
  const char* cause = storageFaultCause(e);
  // Only the first storage fault is named. ImportEachRecord already rethrows the stopped error, so
  // when a caller passes that error here again it comes back unchanged, and its description is not
  // prefixed twice.
  if (!cause || !counts.stoppedBy.empty()) return e;
  counts.stoppedBy = LoadLangString(cause);
  return AutomationError(e.number, e.source, LoadLangString("导入因存储故障中止:") + counts.stoppedBy + " (" + e.description + ")");
}

void ReportCallError(std::string& strError, const AutomationError& e, std::string_view strSQL, ImportCounts& counts) {
  const AutomationError reported = IsStorageFault(e) ? StopAtStorageFault(e, counts) : e;
  // When no storage fault stopped the import, this error's text replaces whatever strError held.
  // After a stop, the text is appended after the earlier records' error lines.
  if (counts.stoppedBy.empty()) strError.clear();
  strError += FormatErrInfo(reported, strSQL);
}

std::int32_t InsertedID(const ObjectRef& oConn, std::string_view table, std::string_view column) {
  auto* own = dynamic_cast<sql::Connection*>(oConn.get());
  if (!own) return 0;
  const std::optional<std::int64_t> id = own->database().insertedKey(table, column);
  // A missing key, or one outside 1..2147483647, gives 0, so the caller falls back to finding the
  // row by what it wrote.
  if (!id || *id < 1 || *id > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(*id);
}

bool ImportEachRecord(const TrzRecords& vect, const std::function<std::string(const std::shared_ptr<TrzRecord>&)>& importOne,
                      const std::function<void(std::int32_t lCur, std::int32_t lTotal, bool& bCancel)>& progress,
                      const std::function<void(const TrzRecord* record, const AutomationError& e, std::int32_t lPlace)>& failed,
                      ImportCounts& counts, bool bYield) {
  bool result = true;
  const std::int32_t lTotal = vect.Count();
  std::int32_t lCur = 0;
  for (const Variant& entry : vect) {
    const ObjectRef* object = entry.tryAs<ObjectRef>();
    const std::shared_ptr<TrzRecord> record = object ? std::dynamic_pointer_cast<TrzRecord>(*object) : nullptr;
    // The place is taken before lCur advances, so the first entry is place 1, and progress is then
    // told 1 of lTotal.
    const std::int32_t lPlace = lCur + 1;
    auto attempt = [&](const std::function<void()>& step) {
      try {
        step();
        return true;
      } catch (const AutomationError& e) {
        // A storage fault leaves the loop through this throw, without being counted as this
        // record's failure; only other errors are counted and reported through failed.
        if (IsStorageFault(e)) throw StopAtStorageFault(e, counts);
        ++counts.failed;
        failed(record.get(), e, lPlace);
        result = false;
        return false;
      }
    };
    std::string skipReason;
    const bool written = attempt([&] { skipReason = importOne(record); });
    bool bCancel = false;
    ++lCur;
    const bool reported = attempt([&] {
      if (bYield) YieldToMessageLoop();
      progress(lCur, lTotal, bCancel);
    });
    // A record counts only when both steps succeeded. If writing succeeds but yielding or progress
    // then raises, the record has already been counted failed, and it is not counted imported as
    // well.
    if (written && reported) {
      if (skipReason.empty())
        ++counts.imported;
      else
        counts.Skip(LoadLangString(skipReason));
    }
    // The record that set bCancel is counted before the loop ends.
    if (bCancel) break;
  }
  return result;
}

bool IsSelfOrDescendant(std::int32_t ancestor, std::int32_t candidate, std::string_view table,
                        std::string_view keyColumn, const std::function<ObjectRef(const std::string&)>& query) {
  const std::string parentOf = "SELECT FParentID FROM " + std::string(table) + " WHERE " + std::string(keyColumn) + "=";
  std::set<std::int32_t> seen;
  // The walk goes up from candidate through FParentID until it reaches 0, a missing row (read as
  // 0) or an id it has already seen. For example, with ancestor 5 and candidate 9 whose parent is
  // 5, the walk queries 9, reads 5 and returns true; a candidate equal to ancestor returns true
  // before any query.
  for (std::int32_t id = candidate; id != 0 && seen.insert(id).second;) {
    if (id == ancestor) return true;
    ObjectRef rs = query(parentOf + std::to_string(id));
    id = IsEOF(rs) ? 0 : CLng(FieldValue(rs, "FParentID"));
  }
  return false;
}

AutomationError ParentCycleError(std::string_view source, std::string_view parentNumber) {
  return AutomationError(kLibraryRefusal, std::string(source),
                         LoadLangString("上级不能是记录自身或它的下级:") + std::string(parentNumber));
}

std::string RecordText(const TrzRecord& record, std::string_view key) {
  const Variant* value = record.Find(key);
  // CStr may raise for a value that has no text; ShownText catches that case.
  return !value || value->isNull() ? std::string() : CStr(*value);
}

std::string ShownText(const TrzRecord* record, std::string_view key) {
  if (!record) return {};
  try {
    return RecordText(*record, key);
  } catch (const AutomationError&) {
    return {};
  }
}

}  // namespace quillane::modFunction
