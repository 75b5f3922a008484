/*
 * Routes export and import calls for each data type (lIO) to a per-type automation object, created
 * by ProgID "Quillane." plus the class name from kClassNames. It relays each member's Progress and
 * DirtyRecord events to this facade's callers and adds up the error counts and import counts each
 * member reports. MemberOf picks the class, CreateConfigured creates it and passes bProgress and
 * Filter, and Export or ImportRecords call it and copy the by-reference arguments back.
 * ReleaseObjects then drops the member. Imports go through the checked page import, except
 * auxiliary properties, which take the file-record import. Deletion keys and item-class listings
 * are handed to separate clsDataKey and clsItemClass objects created for each call.
 */
#include "exchange/clsExpImp.h"

#include <optional>
#include <vector>

#include "exchange/MParse.h"
#include "exchange/mdlLanguage.h"
#include "exchange/page_refusals.h"
#include "exchange/modFunction.h"
#include "exchange/per_type_interface.h"
#include "platform/automation/factory.h"
#include "platform/automation/vbconv.h"
#include "platform/automation/yield.h"
#include "platform/xml/page_import.h"

namespace quillane {

namespace {

// The source named in the AutomationError that MemberOf throws for a data type it does not know.
constexpr const char* kSource = "Tarnwick.clsExpImp";
// ProgIDs of helper objects that are created anew on each call and never held in a member slot.
constexpr const char* kDataKeyProgID = "Quillane.clsDataKey";
constexpr const char* kItemClassProgID = "Quillane.clsItemClass";
// The data type argument, a Long holding an ItemObject value.
constexpr ArgName kIO("lIO", "ItemObject");

using Member = clsExpImp::Member;

// The class behind each member, in the order of the members.
constexpr const char* kClassNames[] = {
    "clsAccount",          "clsAssist",       "clsAuxProp",    "clsCurrency",     "clsCustomer",     "clsDepartment",
    "clsEmployee",         "clsFee",          "clsMaterial",   "clsMeasureUnit",  "clsStock",        "clsSubCompany",
    "clsSupplier",         "clsVoucherGroup", "clsWorkCenter", "clsCashFlowItem", "clsCBCostObject", "clsCBCostItem",
    "clsCBExpenseElement", "clsCBService",    "clsSettle",     "clsItemClass",    "clsStockPlace",
};
// Keeps kClassNames indexable by every Member value, as CreateMember, ItemObjectRoutes and
// RecordElementOf do without a bounds check.
static_assert(std::size(kClassNames) == static_cast<std::size_t>(Member::Count));

// The ItemObject values the facade accepts; the alias (0: none) selects the same class.
struct ItemObject {
  // The primary ItemObject value of the entry.
  std::int32_t lIO;
  // A second value that selects the same class; 0 never matches, because MemberOf checks it is
  // nonzero first.
  std::int32_t alias;
  Member member;
};
// Worked case: lIO 6 and lIO 120 both select Member::Department, while 16 has no alias and only 16
// selects CBExpenseElement. Values such as 10 or 23 appear nowhere here, so MemberOf throws for
// them.
constexpr ItemObject kItemObjects[] = {
    {1, 0, Member::Account},         {2, 122, Member::Assist},        {3, 103, Member::Currency},
    {4, 106, Member::MeasureUnit},   {5, 110, Member::Customer},      {6, 120, Member::Department},
    {7, 118, Member::Employee},      {8, 116, Member::Material},      {9, 112, Member::Stock},
    {11, 114, Member::Supplier},     {12, 108, Member::SubCompany},   {13, 126, Member::WorkCenter},
    {14, 127, Member::CBCostObject}, {15, 129, Member::CBCostItem},   {16, 0, Member::CBExpenseElement},
    {17, 0, Member::CBService},      {18, 130, Member::Fee},          {19, 0, Member::VoucherGroup},
    {20, 0, Member::AuxProp},        {21, 128, Member::CashFlowItem}, {22, 107, Member::Settle},
    {24, 125, Member::StockPlace},
};

// Linear search with the first match winning. An unknown value throws the localized refusal, so
// Export, Import and ImportRecords turn it into strError and return false.
Member MemberOf(std::int32_t lIO) {
  for (const ItemObject& entry : kItemObjects)
    if (entry.lIO == lIO || (entry.alias != 0 && entry.alias == lIO)) return entry.member;
  throw AutomationError(kLibraryRefusal, kSource, mdlLanguage::LoadLangString("不支持该类型数据的引入引出!"));
}

// The item class of the data types kept in the item table.
struct ItemClassOf {
  std::int32_t lIO;
  std::int32_t lItemClassID;
};
// Worked case: lIO 4 gives item class 7 and 14 gives 2001. A value not listed, such as 1, makes
// GetItemClassID return 0.
constexpr ItemClassOf kItemClasses[] = {
    {5, 1},  {6, 2},   {7, 3},   {8, 4},     {9, 5},     {10, 6},    {4, 7},     {11, 8},
    {21, 9}, {12, 10}, {13, 14}, {14, 2001}, {17, 2002}, {15, 2003}, {16, 2004}, {18, 2014},
};

// The ERP's access object of each data type (FObjectType, FObjectID); others have (0, 0).
struct AccessObject {
  std::int32_t lIO;
  std::int16_t iObjectType;
  std::int32_t lObjectID;
};
// Worked case: lIO 6 checks rights on object (3, 2). A type not listed, such as 1, falls back to
// (0, 0) in CheckObjectRight.
constexpr AccessObject kAccessObjects[] = {
    {2, 2004, 0},  {3, 1, 0},     {4, 7, 0},   {5, 3, 1},   {6, 3, 2},     {7, 3, 3},     {8, 3, 4},
    {9, 3, 5},     {11, 3, 8},    {12, 3, 10}, {13, 3, 14}, {14, 3, 2001}, {15, 3, 2003}, {16, 3, 2004},
    {17, 3, 2002}, {18, 3, 2014}, {19, 5, 0},  {20, 3, 4},  {21, 3, 9},    {22, 10, 0},   {23, 3, 0},
};

}  // namespace

// Unadvises every member first, since each advise callback captures this and must not fire once
// the facade is gone.
clsExpImp::~clsExpImp() { ReleaseObjects(); }

// One route per kItemObjects entry, in table order, carrying both accepted values and the class
// they select.
std::vector<clsExpImp::ItemObjectRoute> clsExpImp::ItemObjectRoutes() {
  std::vector<ItemObjectRoute> routes;
  for (const ItemObject& entry : kItemObjects)
    routes.push_back({entry.lIO, entry.alias, kClassNames[static_cast<std::size_t>(entry.member)]});
  return routes;
}

// Installing the object through SetMember replaces the slot's previous object and unadvises it, so
// a member type holds at most one live object.
ObjectRef clsExpImp::CreateMember(Member member) {
  ObjectRef object =
      modFunction::CreateObjectEx(std::string("Quillane.") + kClassNames[static_cast<std::size_t>(member)], "", true);
  SetMember(member, object);
  return object;
}

// MemberOf throws before anything is created, so an unknown lIO leaves every slot untouched.
ObjectRef clsExpImp::CreateConfigured(std::int32_t lIO) {
  Member member = MemberOf(lIO);
  ObjectRef object = CreateMember(member);
  // The auxiliary properties call back into this facade for their custom-class files.
  if (member == Member::AuxProp) object->Set("oExpImp", weak_from_this().lock());
  object->Let("bProgress", Variant(m_bProgress));
  object->Let("Filter", Variant(m_strFilter));
  return object;
}

// The order is unadvise the old object, clear the slot, then advise the new one; passing null only
// clears. This order keeps a replaced object from relaying into a reused slot.
void clsExpImp::SetMember(Member member, ObjectRef object) {
  Slot& slot = m_members[static_cast<std::size_t>(member)];
  // A member stops relaying the events of the object it no longer holds.
  if (slot.object) slot.object->Unadvise(slot.cookie);
  slot = Slot{};
  if (!object) return;
  slot.cookie = object->Advise(
      // Departments' progress has never yielded; their callers pump on their own.
      [this, yieldAfterProgress = member != Member::Department](std::string_view event, DispId, Arguments args) {
        RelayEvent(yieldAfterProgress, event, args);
      });
  slot.object = std::move(object);
}

// Runs after each Export and ImportRecords, so no member outlives the call that created it.
void clsExpImp::ReleaseObjects() {
  for (std::size_t i = 0; i < m_members.size(); ++i) SetMember(static_cast<Member>(i), nullptr);
}

// Events other than Progress and DirtyRecord are dropped. A true cancel answer sets m_bCancelled,
// and nothing here ever clears it.
void clsExpImp::RelayEvent(bool yieldAfterProgress, std::string_view event, Arguments args) {
  if (event == "Progress") {
    // Only the caller's answer travels back to the object that asked.
    args[2] = Variant(false);
    RaiseEvent("Progress", kProgress, args);
    if (CBool(args[2])) m_bCancelled = true;
    if (yieldAfterProgress) YieldToMessageLoop();
  } else if (event == "DirtyRecord") {
    RaiseEvent("DirtyRecord", kDirtyRecord, args);
    YieldToMessageLoop();
  }
}

// The reported ErrorCount is added to the facade total before the counts are read. An object
// lacking the ImportCounts member (MemberNotSupported) falls back to counts holding only that
// failure number and clears m_lastImportTold. Any other error is rethrown after the total has
// already grown.
modFunction::ImportCounts clsExpImp::AddErrorCount(const ObjectRef& object) {
  const std::int32_t failed = CLng(object->Get("ErrorCount"));
  AddErrors(failed);
  modFunction::ImportCounts counts;
  m_lastImportTold = true;
  try {
    counts = modFunction::ImportCounts::Of(object);
  } catch (const AutomationError& e) {
    if (e.number != static_cast<std::int32_t>(VbError::MemberNotSupported)) throw;
    counts.failed = failed;
    m_lastImportTold = false;
  }
  m_counts.Add(counts);
  return counts;
}

// The sum is taken in 64 bits. For example, a total of INT32_MAX plus 1 gives 2147483648, which
// raises VB Overflow and leaves the total unchanged.
void clsExpImp::AddErrors(std::int32_t lCount) {
  std::int64_t sum = std::int64_t{m_lErrorCount} + lCount;
  if (sum > INT32_MAX || sum < INT32_MIN) throw vbError(VbError::Overflow);
  m_lErrorCount = static_cast<std::int32_t>(sum);
}

// The member's Export gets no lIO; the type is chosen only by which class was created. Argument
// indices 1, 3, 4 and 5 are copied back. Any AutomationError, an unknown lIO included, becomes
// strError, and the member is released on every path.
bool clsExpImp::Export(std::string strPropsString, std::int32_t lIO, std::string& strXML, std::int32_t lPerCount,
                       std::string& strTimeStamp, std::string& strMaxTimeStamp, std::string& strError) {
  bool result = false;
  try {
    // Held by the call: a nested call from an event may replace the member, never free this object.
    ObjectRef object = CreateConfigured(lIO);
    std::vector<Variant> args{Variant(strPropsString), Variant(strXML),          Variant(lPerCount),
                              Variant(strTimeStamp),   Variant(strMaxTimeStamp), Variant(strError)};
    result = CBool(object->Call("Export", args));
    strXML = CStr(args[1]);
    strTimeStamp = CStr(args[3]);
    strMaxTimeStamp = CStr(args[4]);
    strError = CStr(args[5]);
    AddErrorCount(object);
  } catch (const AutomationError& e) {
    strError = modFunction::FormatErrInfo(e, "");
  }
  ReleaseObjects();
  return result;
}

// Nesting depth guard: counts reset only when the outermost import starts, so an
// auxiliary-property import that calls back into the facade adds into the same counts.
clsExpImp::ImportCall::ImportCall(clsExpImp& facade) : facade_(facade) {
  if (facade_.m_importCalls++ == 0) facade_.m_counts = {};
}

clsExpImp::ImportCall::~ImportCall() { --facade_.m_importCalls; }

// Failures in choosing the route are reported through strError with false. After that, the page
// import reports through its own hooks.
bool clsExpImp::Import(std::string strPropsString, std::int32_t lIO, std::string strXML, std::string& strError,
                       Variant lSystemType) {
  ImportCall call(*this);
  auto import = [&](const std::string& document, std::string& error) {
    return ImportRecords(strPropsString, lIO, document, error, lSystemType, /*callersPage=*/true);
  };
  std::string element;
  try {
    // The auxiliary properties' page goes through this facade's own file import, a run of records.
    if (MemberOf(lIO) == Member::AuxProp)
      return ImportFileRecords(std::move(strXML), strError, [&](const std::string& document, std::string& error) {
        return ImportRecords(strPropsString, lIO, document, error, lSystemType);
      });
    // Empty when the class does not implement PageImporter; ImportCheckedPageOf then goes by the
    // page's own record name.
    element = RecordElementOf(lIO);
  } catch (const AutomationError& e) {
    strError = modFunction::FormatErrInfo(e, "");
    return false;
  }
  return ImportCheckedPageOf(std::move(strXML), element, strError, import);
}

// A throwaway instance that is never put into a slot or advised, created only to ask which record
// element its class reads.
std::string clsExpImp::RecordElementOf(std::int32_t lIO) {
  const ObjectRef object = modFunction::CreateObjectEx(
      std::string("Quillane.") + kClassNames[static_cast<std::size_t>(MemberOf(lIO))], "", true);
  const auto* reads = dynamic_cast<const PageImporter*>(object.get());
  return reads ? reads->RecordElement() : std::string();
}

// With an empty element and a page that names no record, the checks get an empty string. Each
// document the checks accept is imported through import, and OutcomeOfImport turns its result and
// error text into an outcome.
bool clsExpImp::ImportCheckedPageOf(std::string strXML, const std::string& element, std::string& strError,
                                    const std::function<bool(const std::string& document, std::string& error)>& import) {
  // A class that does not tell what it reads is held to what the page says it holds.
  CheckedPageHooks hooks = PageChecks(element.empty() ? PageRecordName(strXML).value_or("") : element);
  hooks.importDocument = [&](const std::string& document) {
    return OutcomeOfImport([&](std::string& error) { return import(document, error); });
  };
  // Each record of a page refused whole is one record read and failed, as the per-type imports count
  // each of theirs.
  hooks.refuse = [&](const PageRecords& page) {
    m_counts.refused = true;
    for (std::size_t k = 0; k < page.records.size(); ++k) CountFailedAlone();
  };
  return ImportCheckedPage(std::move(strXML), hooks, strError);
}

// The file reader splits the XML into documents that import receives one by one. Records refused
// singly or past the bound are each counted as failed and turned into their own failure text.
bool clsExpImp::ImportFileRecords(std::string strXML, std::string& strError,
                                  const std::function<bool(const std::string& document, std::string& error)>& import) {
  PageImportHooks hooks;
  hooks.readDocument = ReadPageDocument;
  hooks.importDocument = [&](const std::string& document) {
    return OutcomeOfImport([&](std::string& error) { return import(document, error); });
  };
  // A record refused before or while the file is read is one record read and failed, as the per-type
  // imports count each of theirs.
  hooks.failAlone = [&](const PageRecord& record, const std::string& error) {
    CountFailedAlone();
    return PageRecordFailure(record, error);
  };
  hooks.refusePastBound = [&](const BoundedPage::Refusal& refusal) {
    CountFailedAlone();
    return PastBoundFailure(refusal);
  };
  return ImportFileDocument(std::move(strXML), hooks, strError);
}

// The three flags are set after CreateConfigured and before the call, so they apply to this call
// only. NamePlacesInNextImport is asked only when the document is the caller's own page and the
// object implements PageImporter.
bool clsExpImp::ImportRecords(const std::string& strPropsString, std::int32_t lIO, std::string strXML,
                              std::string& strError, const Variant& lSystemType, bool callersPage) {
  bool result = false;
  try {
    ObjectRef object = CreateConfigured(lIO);
    if (auto* page = dynamic_cast<PageImporter*>(object.get()); page && callersPage) page->NamePlacesInNextImport();
    object->Let("HaveInterFace", Variant(m_bHaveInterFace));
    object->Let("CheckByUUID", Variant(m_bCheckByUUID));
    object->Let("AddNewOnly", Variant(m_bAddNewOnly));
    std::vector<Variant> args{Variant(strPropsString), Variant(std::move(strXML)), Variant(strError), lSystemType};
    // The auxiliary properties import through this facade's own file import, which counts into the
    // facade too; what the object reports of its call holds those records, and is counted once.
    const bool nested = MemberOf(lIO) == Member::AuxProp;
    // For auxiliary properties, the nested file import adds into m_counts and m_lErrorCount during
    // the call. Restoring the snapshot and then adding the object's report counts those records
    // once. Example: with 2 failures before, the nested import adds 3, restoring gives 2 again,
    // and AddErrorCount adds the reported 3, giving 5 rather than 8.
    const modFunction::ImportCounts countsBefore = nested ? m_counts : modFunction::ImportCounts();
    const std::int32_t errorsBefore = m_lErrorCount;
    result = CBool(object->Call("Import", args));
    strError = CStr(args[2]);
    if (nested) {
      m_counts = countsBefore;
      m_lErrorCount = errorsBefore;
    }
    AddErrorCount(object);
  } catch (const AutomationError& e) {
    strError = modFunction::FormatErrInfo(e, "");
  }
  ReleaseObjects();
  return result;
}

// Affects only objects that CreateConfigured creates afterwards.
void clsExpImp::setbProgress(bool bProgress) {
  m_bProgress = bProgress;
  YieldToMessageLoop();
}

// The exported count is cleared first and read only on success, so a failing call leaves 0. Errors
// from creating the object or from the call are not caught here.
bool clsExpImp::ExportXMLDataKey(std::string strPropsString, std::int32_t lIO, std::string& strXML,
                                 std::int32_t lPerCount, std::string& strTimeStamp, std::string& strMaxTimeStamp,
                                 std::string& strError) {
  m_lExportedRecords = 0;
  ObjectRef keys = modFunction::CreateObjectEx(kDataKeyProgID, "", true);
  std::vector<Variant> args{Variant(strPropsString), Variant(lIO),          Variant(strXML),
                            Variant(lPerCount),      Variant(strTimeStamp), Variant(strMaxTimeStamp),
                            Variant(strError)};
  bool result = CBool(keys->Call("ExportXMLDataKey", args));
  strXML = CStr(args[2]);
  strTimeStamp = CStr(args[4]);
  strMaxTimeStamp = CStr(args[5]);
  strError = CStr(args[6]);
  if (result) m_lExportedRecords = CLng(keys->Get("ExportedRecords"));
  return result;
}

// One clsDataKey object serves every document the page import hands over, with record element
// "Delete". The props string the object returns is copied back after each document, so the next
// document sees it. Each document's error count and import counts are added separately.
bool clsExpImp::ImportXMLDataKey(std::string& strPropsString, std::int32_t lIO, std::string strXML,
                                 std::string& strError) {
  ImportCall call(*this);
  ObjectRef keys = modFunction::CreateObjectEx(kDataKeyProgID, "", true);
  return ImportCheckedPageOf(std::move(strXML), "Delete", strError, [&](const std::string& document, std::string& error) {
    std::vector<Variant> args{Variant(strPropsString), Variant(lIO), Variant(document), Variant(std::string())};
    const bool result = CBool(keys->Call("ImportXMLDataKey", args));
    strPropsString = CStr(args[0]);
    error = CStr(args[3]);
    AddErrorCount(keys);
    return result;
  });
}

namespace {

// The two item-class listings differ only in the member they call.
Variant ItemClassNames(std::string_view strMember, std::string strPropsString, bool& bOnlyCustomer,
                       std::string& strError) {
  // A fresh item-class object is created per call; bOnlyCustomer and strError come back from
  // argument slots 1 and 2.
  ObjectRef classes = modFunction::CreateObjectEx(kItemClassProgID, "", true);
  std::vector<Variant> args{Variant(std::move(strPropsString)), Variant(bOnlyCustomer), Variant(strError)};
  Variant names = classes->Call(strMember, args);
  bOnlyCustomer = CBool(args[1]);
  strError = CStr(args[2]);
  return names;
}

}  // namespace

Variant clsExpImp::GetItemClassNames(std::string strPropsString, bool& bOnlyCustomer, std::string& strError) {
  return ItemClassNames("GetItemClassNames", std::move(strPropsString), bOnlyCustomer, strError);
}

Variant clsExpImp::GetItemClassNamesEx(std::string strPropsString, bool& bOnlyCustomer, std::string& strError) {
  return ItemClassNames("GetItemClassNamesEx", std::move(strPropsString), bOnlyCustomer, strError);
}

// The arguments are passed by value and nothing is copied back.
bool clsExpImp::IsCustItemClass(std::string strPropsString, std::string strICName) {
  ObjectRef classes = modFunction::CreateObjectEx(kItemClassProgID, "", true);
  std::vector<Variant> args{Variant(std::move(strPropsString)), Variant(std::move(strICName))};
  return CBool(classes->Call("IsCustItemClass", args));
}

// Only the success of InitProps is returned; its error text is dropped.
bool clsExpImp::CheckRight(std::string strPropsString) {
  std::string strDiscarded;
  return modFunction::InitProps(strPropsString, strDiscarded);
}

// 0 for a data type not kept in the item table.
std::int32_t clsExpImp::GetItemClassID(std::int32_t lIO) {
  for (const ItemClassOf& entry : kItemClasses)
    if (entry.lIO == lIO) return entry.lItemClassID;
  return 0;
}

// The props are parsed before the right is checked, so the check sees this call's props.
bool clsExpImp::CheckObjectRight(std::string_view strPropsString, std::int32_t lIO, std::int32_t lMask) {
  MParse::ParseProps(strPropsString);
  for (const AccessObject& entry : kAccessObjects)
    if (entry.lIO == lIO) return modFunction::HasAccessRight(entry.iObjectType, entry.lObjectID, lMask);
  return modFunction::HasAccessRight(0, 0, lMask);
}

// Built once on first use; static local initialization in C++ is thread-safe. Default values fill
// the trailing parameters: lPerCount defaults to 100 for Export and ExportXMLDataKey and to 500
// for the file methods, and lSystemType defaults to Int16 1. ErrorCount's get and let share DispId
// 16.
const DispatchTable& clsExpImp::dispatchTable() const {
  static const DispatchTable table = [] {
    DispatchBuilder<clsExpImp> members;
    members
          .method("Export", 1, &clsExpImp::Export,
                  Args("strPropsString", kIO, "strXML", "lPerCount", "strTimeStamp", "strMaxTimeStamp", "strError"),
                  {Variant(std::int32_t{100}), Variant(""), Variant(""), Variant("")})
          .method("Import", 2, &clsExpImp::Import, Args("strPropsString", kIO, "strXML", "strError", "lSystemType"),
                  {Variant(std::int16_t{1})})
          .let("Filter", 3, &clsExpImp::setFilter)
          .let("CheckByUUID", 4, &clsExpImp::setCheckByUUID)
          .let("AddNewOnly", 5, &clsExpImp::setAddNewOnly)
          .method("ExportXMLDataKey", 6, &clsExpImp::ExportXMLDataKey,
                  Args("strPropsString", kIO, "strXML", "lPerCount", "strTimeStamp", "strMaxTimeStamp", "strError"),
                  {Variant(std::int32_t{100}), Variant(""), Variant(""), Variant("")})
          .method("ImportXMLDataKey", 7, &clsExpImp::ImportXMLDataKey, Args("strPropsString", kIO, "strXML", "strError"))
          .let("bProgress", 8, &clsExpImp::setbProgress)
          .method("ExportPreIOToFile", 9, &clsExpImp::ExportPreIOToFile,
                  Args("strPropsString", kIO, "strFile", "lPerCount", "strTimeStamp", "strMaxTimeStamp", "strError"),
                  {Variant(std::int32_t{500}), Variant(""), Variant(""), Variant("")})
          .method("ImportPreIOFromFile", 10, &clsExpImp::ImportPreIOFromFile,
                  Args("strPropsString", kIO, "strFile", "lPerCount", "strError"), {Variant(std::int32_t{500}), Variant("")})
          .method("ExportCustIOToFile", 11, &clsExpImp::ExportCustIOToFile,
                  Args("strPropsString", "strICName", "strFile", "lPerCount", "strTimeStamp", "strMaxTimeStamp", "strError"),
                  {Variant(std::int32_t{500}), Variant(""), Variant(""), Variant("")})
          .method("ImportCustIOFromFile", 12, &clsExpImp::ImportCustIOFromFile,
                  Args("strPropsString", "strICName", "strFile", "lPerCount", "strError"),
                  {Variant(std::int32_t{500}), Variant("")})
          .method("GetItemClassNames", 13, &clsExpImp::GetItemClassNames, Args("strPropsString", "bOnlyCustomer", "strError"),
                  {Variant(false), Variant("")})
          .returns("TrzRecords")
          .method("GetItemClassNamesEx", 14, &clsExpImp::GetItemClassNamesEx,
                  Args("strPropsString", "bOnlyCustomer", "strError"), {Variant(false), Variant("")})
          .returns("TrzRecords")
          .method("IsCustItemClass", 15, &clsExpImp::IsCustItemClass, Args("strPropsString", "strICName"))
          .get("ErrorCount", 16, &clsExpImp::ErrorCount)
          .method("CheckRight", 17, &clsExpImp::CheckRight, Args("strPropsString"))
          .let("HaveInterFace", 18, &clsExpImp::setHaveInterFace)
          .let("ErrorCount", 16, &clsExpImp::setErrorCount)
          .get("ImportCounts", kImportCountsDispId, &clsExpImp::ImportCounts)
          .returns("TrzRecord")
          .get("ExportedRecords", kExportedRecordsDispId, &clsExpImp::ExportedRecords);
    // Declares the Progress and DirtyRecord events that RelayEvent raises, under the DispIds it
    // raises them with.
    DeclareCommonEvents(members, kProgress, kDirtyRecord, true);
    // SAXProgress carries a by-reference bCancel. The facade's own callers raise it, not the
    // relayed members.
    members.event<std::int32_t, std::int32_t, bool&>("SAXProgress", kSAXProgress, Args("lCur", "lTotal", "bCancel"));
    return members.build();
  }();
  return table;
}

// Makes the facade creatable under the ProgID "Quillane.clsExpImp".
QUILLANE_REGISTER_CLASS("Quillane.clsExpImp", clsExpImp)

}  // namespace quillane
