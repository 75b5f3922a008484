/*
 * Builds SQL text for reading and adding t_Item rows. Numbers go in as decimal text and each text
 * value passes through Quoted. The callers run the returned strings themselves.
 */
#include "exchange/clsItem_sql.h"

#include "exchange/modFunction_sql.h"
#include "exchange/modFunction_text.h"

namespace quillane::item_sql {

using modFunction::Joined;
using modFunction::Quoted;

std::string ItemByNumber(std::int32_t lItemClassID, std::string_view strNumber) {
  return Joined("Select FItemID ,FName, FDetail from t_Item Where FItemClassID=", std::to_string(lItemClassID),
                " AND FNumber=", Quoted(strNumber));
}

// Appends a name condition to ItemByNumber's statement, so a row must match the class, the number
// and the name.
std::string ItemByNumberAndName(std::int32_t lItemClassID, std::string_view strNumber, std::string_view strName) {
  return Joined(ItemByNumber(lItemClassID, strNumber), " AND FName=", Quoted(strName));
}

std::string NewItemRow(std::int32_t lItemClassID, int iLevel, int iDetail, std::string_view strNumber,
                       std::string_view strName) {
  // FParentID is always 0. With class 5, level 1 and detail 1, the values read 5,1,1,0, followed
  // by the quoted number and name.
  return Joined("INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) VALUES (",
                std::to_string(lItemClassID), ",", std::to_string(iLevel), ",", std::to_string(iDetail), ",0,",
                Quoted(strNumber), ",", Quoted(strName), ")");
}

}  // namespace quillane::item_sql
