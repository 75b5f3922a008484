#include "exchange/modFunction_barcodes.h"

#include <string>
#include <vector>

#include "exchange/modFunction_connection.h"
#include "exchange/modFunction_sql.h"
#include "platform/automation/vbconv.h"
#include "platform/xml/TrzRecord.h"

namespace quillane::modFunction {
namespace {

std::string itemCondition(std::int32_t lTypeID, std::int32_t lItemID) {
  return " Where FTypeID=" + std::to_string(lTypeID) + " And FItemID=" + std::to_string(lItemID);
}

// A value as it stands between apostrophes in a statement's text: Null and a missing value join as the
// empty text.
void appendValue(std::string& batch, const TrzRecord& record, std::string_view key) {
  const Variant* value = record.Find(key);
  if (!value || value->isNull()) {
    batch += "''";
    return;
  }
  if (const std::string* text = value->tryAs<std::string>()) AppendQuoted(batch, *text);
  else AppendQuoted(batch, CStr(*value));
}

}  // namespace

std::shared_ptr<TrzRecords> ReadBarCodes(const ObjectRef& oConn, std::int32_t lTypeID, std::int32_t lItemID) {
  ObjectRef rs = GetAnyRecordSet(oConn, "SELECT * FROM t_BarCode" + itemCondition(lTypeID, lItemID));
  auto vect = std::make_shared<TrzRecords>();
  for (; !IsEOF(rs); MoveNext(rs)) {
    auto record = std::make_shared<TrzRecord>();
    record->Reserve(2);
    record->SetValue("BarCode", FieldValue(rs, "FBarcode"));
    record->SetValue("Remark", FieldValue(rs, "FRemark"));
    vect->Add(Variant(std::move(record)));
  }
  return vect;
}

void SaveBarCodes(const ObjectRef& oConn, std::int32_t lTypeID, std::int32_t lItemID, const TrzRecords& vect) {
  // The batch is made before anything is sent, so that an entry that is no record deletes nothing.
  const std::string ids = std::to_string(lTypeID) + "," + std::to_string(lItemID) + ",";
  std::string batch;
  for (const Variant& entry : vect) {
    auto record = entry.objectAs<TrzRecord>();
    batch.append("\r\nINSERT INTO t_BarCode (FTypeID,FItemID,FBarCode,FRemark) VALUES (").append(ids);
    appendValue(batch, *record, "BarCode");
    batch += ',';
    appendValue(batch, *record, "Remark");
    batch += ')';
  }
  ExecuteSQL(oConn, "Delete From t_BarCode" + itemCondition(lTypeID, lItemID));
  if (!batch.empty()) ExecuteSQL(oConn, batch);
}

}  // namespace quillane::modFunction
