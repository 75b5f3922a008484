// The object itself: its life cycle, its members, the relay of the engine's events, and the catalogue
// of the account set's item classes.
#include "itemtypes/clsItemClass.h"

#include "exchange/mdlLanguage.h"
#include "exchange/modFunction_connection.h"
#include "exchange/modFunction_errors.h"
#include "exchange/modFunction_sql.h"
#include "exchange/modFunction_xml.h"
#include "exchange/per_type_interface.h"
#include "platform/automation/factory.h"
#include "platform/automation/vbconv.h"
#include "platform/xml/TrzRecords.h"

namespace quillane {
namespace {

using mdlLanguage::LoadLangString;

// The identifiers of custom item classes.
bool IsCustomClassID(std::int32_t lItemClassID) {
  // Custom identifiers lie in two half-open ranges, 1000 to 1999 and 3000 to 9999. For example,
  // 1999 and 3000 count as custom, while 2000 and 10000 do not. kCustomRanges below must stay the
  // same as this test.
  return (lItemClassID >= 1000 && lItemClassID < 2000) || (lItemClassID >= 3000 && lItemClassID < 10000);
}
// The same two ranges as SQL text, so that a listing with bOnlyCustomer selects exactly the
// classes IsCustomClassID accepts. Its OR means it needs parentheses wherever another condition is
// joined to it.
constexpr const char* kCustomRanges = "(FItemClassID>=1000 AND FItemClassID<2000) OR (FItemClassID>=3000 AND FItemClassID<10000)";

}  // namespace

clsItemClass::clsItemClass() { modFunction::InitSchemaFolder(); }

// Closing quietly keeps the destructor from raising when the connection is already closed.
clsItemClass::~clsItemClass() { modFunction::CallMemberQuietly(m_oConn, "CloseConn"); }

void clsItemClass::CreateEngine(std::int32_t lItemClassID, const std::string& strCaption,
                                const std::string& strTableName) {
  // Each call replaces the engine of the previous class, releasing it; ImportItems resets oItem
  // once the class's items are counted.
  oItem = std::make_shared<clsItem>();
  // The engine lives only while this object uses it, so its sink may hold this object's address.
  oItem->Advise([this](std::string_view, DispId id, Arguments args) {
    // Events with any other identifier are dropped.
    switch (id) {
      case clsItem::kCommonPacketSpecial: oItem_CommonPacketSpecial(args); break;
      case clsItem::kCommonImportSpecial: oItem_CommonImportSpecial(args); break;
      // The relays hand the same arguments on, so what the caller's sink writes reaches the engine.
      case clsItem::kProgress: RaiseEvent("Progress", kProgress, args); break;
      case clsItem::kDirtyRecord: RaiseEvent("DirtyRecord", kDirtyRecord, args); break;
    }
  });
  // The engine writes through this object's connection, so the caller must have opened m_oConn
  // first.
  oItem->cn = m_oConn;
  oItem->ItemClassID = lItemClassID;
  oItem->ClassCaption = strCaption;
  oItem->TableName = strTableName;
}

// ---- The catalogue ----

Variant clsItemClass::ListItemClasses(const std::string& strPropsString, std::string strSQL, bool bAsRecords,
                                      std::string& strError) {
  // When the props string fails, InitProps has already filled strError, and the connection is
  // never opened.
  if (!modFunction::InitProps(strPropsString, strError)) return Variant(ObjectRef());
  try {
    modFunction::OpenConnection(m_oConn);
    m_strSQL = std::move(strSQL);
    ObjectRef rs = modFunction::GetAnyRecordSet(m_oConn, m_strSQL);
    auto names = std::make_shared<TrzRecords>();
    for (; !modFunction::IsEOF(rs); modFunction::MoveNext(rs)) {
      Variant name = modFunction::FieldValue(rs, "FName");
      // Rows with a null or empty FName are skipped, so a listing can hold fewer entries than the
      // query returned rows.
      if (name.isNull() || CStr(name).empty()) continue;
      if (!bAsRecords) {
        names->Add(Variant(CStr(name)));
        continue;
      }
      auto entry = std::make_shared<TrzRecord>();
      // The identifier travels as text. For example, a class 1005 comes back as ICID "1005" with
      // its name in ICName.
      entry->SetValue("ICID", CStr(modFunction::FieldValue(rs, "FItemClassID")));
      entry->SetValue("ICName", CStr(name));
      names->Add(Variant(entry));
    }
    // If closing raises here, the handler below reports it and closes again quietly.
    modFunction::CallMember(m_oConn, "CloseConn");
    return Variant(names);
  } catch (const AutomationError& e) {
    strError = modFunction::FormatErrInfo(e, "");
    modFunction::CallMemberQuietly(m_oConn, "CloseConn");
    return Variant(ObjectRef());
  }
}

Variant clsItemClass::GetItemClassNamesEx(std::string strPropsString, bool& bOnlyCustomer, std::string& strError) {
  // The parentheses around kCustomRanges matter: without them its OR would bind more loosely than
  // the AND with the FType test. A class 1500 of FType 3 would then still be listed.
  return ListItemClasses(strPropsString,
                         bOnlyCustomer ? std::string("SELECT FName,FItemClassID FROM t_ItemClass WHERE (") +
                                             kCustomRanges + ") AND (FType<>3 and FType<>4)"
                                       : "SELECT FName,FItemClassID FROM t_ItemClass WHERE FItemClassID<>0 AND FType<>3 and FType<>4",
                         true, strError);
}

// Unlike the Ex listing, names of every FType are returned, since no FType condition is applied in
// either branch.
Variant clsItemClass::GetItemClassNames(std::string strPropsString, bool& bOnlyCustomer, std::string& strError) {
  return ListItemClasses(strPropsString,
                         bOnlyCustomer ? std::string("SELECT FName FROM t_ItemClass WHERE ") + kCustomRanges
                                       : "SELECT FName FROM t_ItemClass WHERE FItemClassID<>0",
                         false, strError);
}

bool clsItemClass::IsCustItemClass(std::string strPropsString, std::string strICName) {
  // The props are parsed for the connection string; a props string without one fails below, where
  // its error reaches the caller.
  std::string strIgnored;
  // The outcome is ignored here; a missing connection string shows up as the failure of
  // OpenConnection, which raises to the caller.
  modFunction::InitProps(strPropsString, strIgnored);
  modFunction::OpenConnection(m_oConn);
  bool result = false;
  // Goods and materials are compared by their names in the user's language, and never count as
  // custom.
  if (strICName != LoadLangString("商品") && strICName != LoadLangString("物料")) {
    // The name is matched in the language-specific name column and quoted before it goes into the
    // statement.
    m_strSQL = "SELECT FItemClassID FROM t_ItemClass WHERE FItemClassID<>0 And " + mdlLanguage::LangFieldName("FName") +
               "=" + modFunction::Quoted(strICName);
    ObjectRef rs = modFunction::GetAnyRecordSet(m_oConn, m_strSQL);
    // A name the account set does not know counts as a custom class.
    result = !rs || modFunction::IsEOF(rs) || IsCustomClassID(CLng(modFunction::FieldValue(rs, "FItemClassID")));
  }
  // There is no handler in this method, so a raise before this line skips the close; the
  // destructor closes the connection quietly later.
  modFunction::CallMember(m_oConn, "CloseConn");
  return result;
}

const DispatchTable& clsItemClass::dispatchTable() const {
  // The table is built once, on the first call, and shared by every instance.
  static const DispatchTable table = [] {
    DispatchBuilder<clsItemClass> members;
    // Default lists fill the trailing arguments a caller omits. For example, Export called with
    // three arguments gets lPerCount 100 and empty strTimeStamp, strMaxTimeStamp and strError;
    // Import gets lSystemType 1.
    members
          .method("Export", 1, &clsItemClass::Export,
                  Args("strPropsString", "strItemClassName", "strXML", "lPerCount", "strTimeStamp", "strMaxTimeStamp",
                       "strError"),
                  {Variant(std::int32_t{100}), Variant(""), Variant(""), Variant("")})
          .method("Import", 2, &clsItemClass::Import, Args("strPropsString", "strXML", "strError", "lSystemType"),
                  {Variant(std::int16_t{1})})
          .let("Filter", 3, &clsItemClass::setFilter)
          .let("CheckByUUID", 4, &clsItemClass::setCheckByUUID)
          .let("AddNewOnly", 5, &clsItemClass::setAddNewOnly)
          .let("bProgress", 6, &clsItemClass::setbProgress)
          .method("GetItemClassNamesEx", 7, &clsItemClass::GetItemClassNamesEx,
                  Args("strPropsString", "bOnlyCustomer", "strError"), {Variant(false), Variant("")})
          .returns("TrzRecords")
          .method("GetItemClassNames", 8, &clsItemClass::GetItemClassNames,
                  Args("strPropsString", "bOnlyCustomer", "strError"), {Variant(false), Variant("")})
          .returns("TrzRecords")
          .method("IsCustItemClass", 9, &clsItemClass::IsCustItemClass, Args("strPropsString", "strICName"))
          .method("GetNameBySearch", 10, &clsItemClass::GetNameBySearch, Args("lSearch"))
          .method("GetSearchByName", 11, &clsItemClass::GetSearchByName, Args("sName"))
          .get("ErrorCount", 12, &clsItemClass::ErrorCount)
          .let("HaveInterFace", 13, &clsItemClass::setHaveInterFace);
    // Progress and DirtyRecord are declared under their identifiers 1 and 2, which must match the
    // ids passed to RaiseEvent in CreateEngine.
    DeclareCommonEvents(members, kProgress, kDirtyRecord);
    return members.build();
  }();
  return table;
}

// Registers the class under the ProgID that automation callers create it by.
QUILLANE_REGISTER_CLASS("Quillane.clsItemClass", clsItemClass)

}  // namespace quillane
