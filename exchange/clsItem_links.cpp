#include "exchange/clsItem_links.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "exchange/clsItem_products.h"
#include "exchange/modFunction_connection.h"
#include "exchange/modFunction_text.h"
#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"
#include "platform/sql/lexer.h"

namespace quillane {
namespace {

// One lookup of an import: the condition that follows the kind's import base.
enum class Step {
  NumberAndName,  // <number column>='<Number>' AND <name column>='<Name>'
  Name,           // <name column>='<Name>'
  Number,         // <number column>='<Number>'
  NameAndNumber,  // <name column>='<Name>' And <number column> = '<Number>' (auxiliary data only)
};

// What the packed LinkRef holds after Number and Name.
enum class ThirdKey {
  UUID,         // the row's UUID
  None,         // nothing
  EmptyUUID,    // UUID as the empty text: the views have no UUID to give
  ItemAuxProp,  // the auxiliary properties of the item being packed
};

constexpr Step kNumberAndNameThenName[] = {Step::NumberAndName, Step::Name};
constexpr Step kNumberAndName[] = {Step::NumberAndName};
constexpr Step kName[] = {Step::Name};
constexpr Step kNumber[] = {Step::Number};
constexpr Step kNameAndNumber[] = {Step::NameAndNumber};

struct LinkKindRow {
  LinkKind kind;
  const char* name;
  const char* packSelect;  // followed by the identifier
  const char* packNumber;  // the field read into Number; null for the plain-valued kind
  ThirdKey third;
  const char* importBase;  // followed by the condition of a step
  const char* numberColumn;
  const char* nameColumn;
  const char* resultColumn;
  bool byUUID;                        // a UUID step runs first (CheckByUUID set, the UUID not empty)
  std::span<const Step> steps;        // the steps after the UUID step, or alone
  std::span<const Step> withoutUUID;  // when not empty: the steps instead when the UUID step does not run
  bool markedNoUUID;                  // the UUID "LJWWJL" (any case) stands for none
  const char* plainKey;               // the kind travels as a plain name under this key, not as a LinkRef
  const char* fixedColumn;            // the column the kind always assigns, whatever the caller names
};

// clang-format off
const LinkKindRow kLinkKinds[] = {
  // Auxiliary data: an unmatched UUID leaves the name alone to decide; without the UUID step the name
  // and the entry's number (FID) are compared.
  {LinkKind::Assist, "Assist",
   "SELECT FID FNumber,FName,UUID FROM t_SubMessage WHERE FInterID=", "FNumber", ThirdKey::UUID,
   "SELECT FInterID FItemID FROM t_SubMessage WHERE ", "FID", "FName", "FItemID",
   true, kName, kNameAndNumber, true, nullptr, nullptr},
  {LinkKind::Item, "Item",
   "SELECT FNumber,FName,UUID FROM t_Item WHERE FItemID=", "FNumber", ThirdKey::UUID,
   "SELECT FItemID FROM t_Item WHERE ", "FNumber", "FName", "FItemID",
   true, kNumberAndNameThenName, {}, false, nullptr, nullptr},
  {LinkKind::SPGroup, "SPGroup",
   "SELECT FNumber,FName,UUID FROM t_StockPlaceGroup WHERE FSPGroupID = ", "FNumber", ThirdKey::UUID,
   "SELECT FSPGroupID FROM t_StockPlaceGroup WHERE ", "FNumber", "FName", "FSPGroupID",
   true, kNumberAndNameThenName, {}, false, nullptr, nullptr},
  {LinkKind::Unit, "Unit",
   "SELECT FNumber,FName,UUID FROM t_MeasureUnit WHERE FMeasureUnitID=", "FNumber", ThirdKey::UUID,
   "SELECT FMeasureUnitID FROM t_MeasureUnit WHERE ", "FNumber", "FName", "FMeasureUnitID",
   true, kNumberAndNameThenName, {}, false, nullptr, nullptr},
  {LinkKind::Account, "Account",
   "SELECT FNumber,FName,UUID FROM t_Account WHERE FAccountID=", "FNumber", ThirdKey::UUID,
   "SELECT FAccountID FROM t_Account WHERE ", "FNumber", "FName", "FAccountID",
   true, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::Currency, "Currency",
   "SELECT FNumber,FName,UUID FROM t_Currency WHERE FCurrencyID=", "FNumber", ThirdKey::UUID,
   "SELECT FCurrencyID FROM t_Currency WHERE ", "FNumber", "FName", "FCurrencyID",
   true, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::Settle, "Settle",
   "SELECT FNumber,FName,UUID FROM t_Settle WHERE FItemID=", "FNumber", ThirdKey::UUID,
   "SELECT FItemID FROM t_Settle WHERE ", "FNumber", "FName", "FItemID",
   true, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::InspectionProject, "InspectionProject",
   "SELECT FBillNo FNumber,FSchemeName FName,UUID FROM ICQCScheme WHERE FInterID=", "FNumber", ThirdKey::UUID,
   "SELECT FInterID FROM ICQCScheme WHERE ", "FBillNo", "FSchemeName", "FInterID",
   true, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::Routing, "Routing",
   "SELECT FBillNo FNumber,FRoutingName FName,UUID FROM t_Routing WHERE FInterID=", "FNumber", ThirdKey::UUID,
   "SELECT FInterID FROM t_Routing WHERE ", "FBillNo", "FRoutingName", "FInterID",
   true, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::WorkType, "WorkType",
   "SELECT FNumber,FName FROM t_WorkType WHERE FInterID=", "FNumber", ThirdKey::None,
   "SELECT FInterID FROM t_WorkType WHERE ", "FNumber", "FName", "FInterID",
   false, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::StockPlace, "StockPlace",
   "SELECT FNumber,FName,UUID FROM t_StockPlace WHERE FSPID=", "FNumber", ThirdKey::UUID,
   "SELECT FSPID FROM t_StockPlace WHERE ", "FNumber", "FName", "FSPID",
   true, kNumberAndName, {}, false, nullptr, nullptr},
  {LinkKind::AuxClass, "AuxClass",
   "SELECT FNumber,FName FROM vwItemAuxProp WHERE FItemID=", "FNumber", ThirdKey::ItemAuxProp,
   "SELECT FItemID FROM vwItemAuxProp WHERE ", "FNumber", "FName", "FItemID",
   false, kNumberAndName, {}, false, nullptr, nullptr},
  // The Number of a unit group is its identifier in the exporting account set: imports never read it.
  {LinkKind::UnitGroup, "UnitGroup",
   "SELECT FUnitGroupID FNumber,FName,UUID FROM t_UnitGroup WHERE FUnitGroupID=", "FNumber", ThirdKey::UUID,
   "SELECT FUnitGroupID FItemID FROM t_UnitGroup WHERE ", nullptr, "FName", "FItemID",
   true, kName, {}, false, nullptr, nullptr},
  {LinkKind::vwAssignStock, "vwAssignStock",
   "SELECT FNumber,FName FROM vwAssignStock Where FItemID = ", "FNumber", ThirdKey::EmptyUUID,
   "SELECT FItemID FROM vwAssignStock WHERE ", "FNumber", nullptr, "FItemID",
   false, kNumber, {}, false, nullptr, nullptr},
  {LinkKind::vwInstStock, "vwInstStock",
   "SELECT FNumber,FName FROM vwInstStock Where FItemID = ", "FNumber", ThirdKey::EmptyUUID,
   "SELECT FItemID FROM vwInstStock WHERE ", "FNumber", nullptr, "FItemID",
   false, kNumber, {}, false, nullptr, nullptr},
  {LinkKind::vwKeepStock, "vwKeepStock",
   "SELECT FNumber,FName FROM vwKeepStock Where FItemID = ", "FNumber", ThirdKey::EmptyUUID,
   "SELECT FItemID FROM vwKeepStock WHERE ", "FNumber", nullptr, "FItemID",
   false, kNumber, {}, false, nullptr, nullptr},
  {LinkKind::vwAssigneeStock, "vwAssigneeStock",
   "SELECT FNumber,FName FROM vwAssigneeStock Where FItemID = ", "FNumber", ThirdKey::EmptyUUID,
   "SELECT FItemID FROM vwAssigneeStock WHERE ", "FNumber", nullptr, "FItemID",
   false, kNumber, {}, false, nullptr, nullptr},
  {LinkKind::JobType, "JobType",
   "SELECT FName  FROM t_JobType Where FInterID = ", nullptr, ThirdKey::None,
   "SELECT FInterID  FROM t_JobType WHERE ", nullptr, "FName", "FInterID",
   false, kName, {}, false, "JobType", "FJobTypeID"},
  {LinkKind::IcTeamTime, "IcTeamTime",
   "SELECT FBillNo,FName,UUID FROM t_IcTeamTime Where FID = ", "FBillNo", ThirdKey::UUID,
   "SELECT FID FROM t_IcTeamTime WHERE ", "FBillNo", nullptr, "FID",
   false, kNumber, {}, false, nullptr, nullptr},
};

// A unit of measure's link, matched in t_MeasureUnit, gives the unit's group (no kind of its own: it
// only imports).
const LinkKindRow kUnitGroupByUnit =
  {LinkKind::UnitGroup, "UnitGroupByUnit",
   nullptr, nullptr, ThirdKey::None,
   "SELECT FUnitGroupID  FROM t_MeasureUnit WHERE ", nullptr, "FName", "FUnitGroupID",
   true, kName, {}, false, nullptr, nullptr};
// clang-format on

const LinkKindRow& rowOf(LinkKind kind) {
  for (const LinkKindRow& row : kLinkKinds)
    if (row.kind == kind) return row;
  throw vbError(VbError::InvalidProcedureCall);
}

// A text of a record as a statement joins it: Null joins as the empty text.
std::string textOf(const Variant& value) { return value.isNull() ? std::string() : CStr(value); }

// The parts of a link that its lookups compare, found among the link's keys at once and each read the
// first time a step compares it: a part no step compares is never read, so one that is no text raises
// only where it would be compared. A part may be missing, as the schema allows: it reads as the empty
// text, as does a Null, which is how a part whose column was Null is packed.
class LinkParts {
 public:
  enum Part { Number, Name, UUID };

  explicit LinkParts(const TrzRecord& link) {
    static constexpr std::string_view kKeys[] = {"Number", "Name", "UUID"};
    for (const auto& [key, value] : link.Entries())
      for (int part = Number; part <= UUID; ++part)
        if (key.size() == kKeys[part].size() && !parts_[part].value && SameText(key, kKeys[part])) {
          parts_[part].value = &value;
          break;  // a key is one part at most
        }
  }

  std::string_view operator[](Part part) {
    Read& read = parts_[part];
    if (!read.done) {
      if (const std::string* text = read.value ? read.value->tryAs<std::string>() : nullptr) read.text = *text;
      else if (read.value && !read.value->isNull()) read.text = read.converted = CStr(*read.value);
      read.done = true;
    }
    return read.text;
  }

 private:
  struct Read {
    const Variant* value = nullptr;  // null when the link lacks the part
    bool done = false;
    std::string_view text;
    std::string converted;  // a part that is no text, as CStr writes it
  };
  Read parts_[3];
};

// A lookup's text, written into the engine's last statement (where a failing lookup is quoted from),
// and the values of its literals in order, as the lexer gives them back from the text.
class LookupText {
 public:
  explicit LookupText(std::string& text) : text_(text) {}

  void begin(std::string_view base) {
    text_.assign(base);
    count_ = 0;
  }
  LookupText& append(std::string_view piece) {
    text_.append(piece);
    return *this;
  }
  void appendValue(std::string_view value) {
    text_ += '\'';
    modFunction::AppendEscapedQuotes(text_, value);
    text_ += '\'';
    values_[count_].kind = sql::TokenKind::String;
    values_[count_++].text.assign(value);
  }

  const std::string& text() const { return text_; }
  std::span<const sql::Token> values() const { return {values_, count_}; }

 private:
  std::string& text_;
  sql::Token values_[2];
  std::size_t count_ = 0;
};

// The condition of a step, its parts read (and so any that cannot be read raising) before the text of
// the last lookup is overwritten.
void appendCondition(LookupText& lookup, Step step, const LinkKindRow& row, LinkParts& parts) {
  using Part = LinkParts::Part;
  switch (step) {
    case Step::NumberAndName: {
      const std::string_view number = parts[Part::Number], name = parts[Part::Name];
      lookup.begin(row.importBase);
      lookup.append(row.numberColumn).append("=").appendValue(number);
      lookup.append(" AND ").append(row.nameColumn).append("=").appendValue(name);
      return;
    }
    case Step::Name: {
      const std::string_view name = parts[Part::Name];
      lookup.begin(row.importBase);
      lookup.append(row.nameColumn).append("=").appendValue(name);
      return;
    }
    case Step::Number: {
      const std::string_view number = parts[Part::Number];
      lookup.begin(row.importBase);
      lookup.append(row.numberColumn).append("=").appendValue(number);
      return;
    }
    case Step::NameAndNumber: {
      const std::string_view name = parts[Part::Name], number = parts[Part::Number];
      lookup.begin(row.importBase);
      lookup.append(row.nameColumn).append("=").appendValue(name);
      lookup.append(" And ").append(row.numberColumn).append(" = ").appendValue(number);
      return;
    }
  }
}

// The skeleton of a lookup's texts, which does not depend on the values: learnt from the first text of
// the kind and step, and kept only where the lexer gives back exactly the values the text was built of.
// Empty: not known, the text is lexed.
const std::string kUnknownSkeleton;

// The kept skeletons, one per row of the kinds (the unit's group last) and step (the UUID step first).
struct KnownSkeleton {
  bool learnt = false;
  std::string skeleton;  // empty when the lexer gave back other values
};
constexpr std::size_t kStepSlots = 5;

KnownSkeleton& knownSkeleton(const LinkKindRow& row, int step) {
  thread_local KnownSkeleton known[std::size(kLinkKinds) + 1][kStepSlots];
  const std::size_t kind = &row == &kUnitGroupByUnit ? std::size(kLinkKinds) : static_cast<std::size_t>(&row - kLinkKinds);
  return known[kind][static_cast<std::size_t>(step + 1)];
}

const std::string& skeletonOf(const LinkKindRow& row, int step, const LookupText& lookup) {
  KnownSkeleton& known = knownSkeleton(row, step);
  if (known.learnt) return known.skeleton;
  std::string skeleton;
  std::vector<sql::Token> lexed;
  if (!sql::LexSkeleton(lookup.text(), skeleton, lexed)) return kUnknownSkeleton;  // a value the skeleton cannot stand
  const std::span<const sql::Token> values = lookup.values();
  bool same = lexed.size() == values.size();
  for (std::size_t k = 0; same && k < lexed.size(); ++k)
    same = lexed[k].kind == sql::TokenKind::String && lexed[k].text == values[k].text;
  known.learnt = true;
  if (same) known.skeleton = std::move(skeleton);
  return known.skeleton;
}

// Where LexSkeleton refuses a text, so must the lookup: those bytes mark the skeleton's parts.
bool skeletonStands(const LookupText& lookup) {
  for (const sql::Token& value : lookup.values())
    if (std::any_of(value.text.begin(), value.text.end(), [](char c) { return c == '\x01' || c == '\x02'; })) return false;
  return true;
}

// The nested record of a link element; null for an empty link: no record, or a record without keys
// (what an empty link element reads as).
const TrzRecord* linkRecordOf(const Variant& link) {
  if (!link.isObject()) return nullptr;
  const TrzRecord* record = ExactlyOf<TrzRecord>(link.object());
  return record && record->Count() > 0 ? record : nullptr;
}

// Runs a lookup: true with the first row's identifier in id, false when it finds nothing.
bool lookUp(ItemEngineAccess& engine, const LinkKindRow& row, int step, const LookupText& lookup, std::int32_t& id) {
  const std::string& skeleton = skeletonStands(lookup) ? skeletonOf(row, step, lookup) : kUnknownSkeleton;
  std::optional<Variant> first;
  if (skeleton.empty()) {
    ObjectRef rs = modFunction::GetAnyRecordSet(engine.connection(), lookup.text());
    if (!modFunction::IsEOF(rs)) first = modFunction::FieldValue(rs, row.resultColumn);
  } else {
    first = modFunction::FirstKnownValue(engine.connection(), lookup.text(), skeleton, lookup.values(), row.resultColumn);
  }
  if (!first) return false;
  id = CLng(*first);
  return true;
}

// The UUID step is told apart from the kind's own steps in the skeletons kept.
constexpr int kUUIDStep = -1;

// The import rule every kind shares: the UUID step, then the kind's steps in order until one finds a
// row. Each lookup is the engine's last statement, and strSQL holds it while it runs: a holder's handler
// builds its assignments on a copy of the UPDATE, which the event hands back only on success, so a
// failed lookup reaches the record's error line from the engine, and a caller that does hold strSQL
// finds the statement that failed there. The assignment is appended to the text strSQL held before.
std::int32_t importLink(ItemEngineAccess& engine, const LinkKindRow& row, const TrzRecord& link,
                        std::string_view strColumn, std::string& strSQL) {
  // strSQL may be the engine's last statement itself, which the lookups overwrite.
  std::string kept;
  kept.swap(strSQL);
  LinkParts parts(link);
  LookupText lookup(engine.lastSQL());
  std::int32_t id = 0;
  bool found = false, looked = false;
  try {
    bool uuidStepRuns = false;
    if (row.byUUID && engine.checkByUUID()) {
      const std::string_view uuid = parts[LinkParts::UUID];
      uuidStepRuns = !uuid.empty() && !(row.markedNoUUID && UCase(uuid) == "LJWWJL");
      if (uuidStepRuns) {
        lookup.begin(row.importBase);
        lookup.append("UUID=").appendValue(uuid);
        looked = true;
        found = lookUp(engine, row, kUUIDStep, lookup, id);
      }
    }
    std::span<const Step> steps = !uuidStepRuns && !row.withoutUUID.empty() ? row.withoutUUID : row.steps;
    for (std::size_t i = 0; !found && i < steps.size(); ++i) {
      appendCondition(lookup, steps[i], row, parts);
      looked = true;
      found = lookUp(engine, row, static_cast<int>(steps[i]), lookup, id);
    }
  } catch (...) {
    if (looked) strSQL.assign(lookup.text());
    throw;
  }
  char digits[16];
  kept.append(strColumn).append(" = ").append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr).append(",");
  strSQL.swap(kept);
  return id;
}

// A link element's value: an empty link sets the column to NULL, any other is matched.
std::int32_t importLinkElement(ItemEngineAccess& engine, const LinkKindRow& row, const Variant& link,
                               std::string_view strColumn, std::string& strSQL) {
  const TrzRecord* record = linkRecordOf(link);
  if (!record) {
    strSQL.append(strColumn).append(" =NULL,");
    return 0;
  }
  return importLink(engine, row, *record, strColumn, strSQL);
}

}  // namespace

LinkKind LinkKindByName(std::string_view name) {
  for (const LinkKindRow& row : kLinkKinds)
    if (SameText(row.name, name)) return row.kind;
  throw AutomationError(static_cast<std::int32_t>(VbError::InvalidProcedureCall), "Quillane",
                        "No kind of link is named \"" + std::string(name) + "\"");
}

namespace {

// The linked record's fields as the pack statement reads them.
PackedLink readLink(ItemEngineAccess& engine, const LinkKindRow& row, std::int32_t lID) {
  std::string& strSQL = engine.lastSQL();
  strSQL = row.packSelect + std::to_string(lID);
  ObjectRef rs = modFunction::GetAnyRecordSet(engine.connection(), strSQL);
  PackedLink packed;
  if (modFunction::IsEOF(rs)) return packed;
  packed.found = true;
  packed.name = modFunction::FieldValue(rs, "FName");
  if (row.plainKey) return packed;
  packed.number = modFunction::FieldValue(rs, row.packNumber);
  if (row.third == ThirdKey::UUID) packed.third = modFunction::FieldValue(rs, "UUID");
  return packed;
}

PackedLink& packedLink(ItemEngineAccess& engine, const LinkKindRow& row, std::int32_t lID, PackedLink& uncached) {
  PackedLinks* links = engine.packedLinks();
  if (!links) return uncached = readLink(engine, row, lID);
  const std::uint64_t key = (static_cast<std::uint64_t>(row.kind) << 32) | static_cast<std::uint32_t>(lID);
  auto found = links->find(key);
  if (found == links->end()) found = links->emplace(key, readLink(engine, row, lID)).first;
  return found->second;
}

}  // namespace

void PacketLinkField(ItemEngineAccess& engine, LinkKind kind, TrzRecord& record, std::int32_t lID,
                     std::string_view strKey) {
  const LinkKindRow& row = rowOf(kind);
  if (lID == 0) return;
  PackedLink uncached;
  PackedLink& packed = packedLink(engine, row, lID, uncached);
  if (!packed.found) return;
  if (row.plainKey) {
    record.SetValue(row.plainKey, packed.name);
    return;
  }
  if (packed.element) {
    record.SetObject(strKey, packed.element);
    return;
  }
  // A Null column is packed as the empty text: the writer would leave a Null out, and the link would
  // lose the part that its lookups compare.
  auto link = std::make_shared<TrzRecord>();
  link->SetValue("Number", textOf(packed.number));
  link->SetValue("Name", textOf(packed.name));
  switch (row.third) {
    case ThirdKey::UUID:
      link->SetValue("UUID", textOf(packed.third));
      break;
    case ThirdKey::EmptyUUID:
      link->SetValue("UUID", Variant(""));
      break;
    case ThirdKey::ItemAuxProp:
      // The properties are those of the record being packed, not of the linked class: not kept.
      link->SetValue("ItemAuxProp", Variant(GetAuxProps(engine, textOf(record.GetValue("Number", Variant(""))),
                                                        textOf(record.GetValue("Name", Variant(""))))));
      break;
    case ThirdKey::None:
      break;
  }
  if (row.third != ThirdKey::ItemAuxProp) packed.element = link;
  record.SetObject(strKey, link);
}

std::int32_t ImportLinkField(ItemEngineAccess& engine, LinkKind kind, const Variant& link, std::string_view strColumn,
                             std::string& strSQL) {
  const LinkKindRow& row = rowOf(kind);
  if (!row.plainKey) return importLinkElement(engine, row, link, strColumn, strSQL);
  // The plain value is the name the lookup compares; there is no empty form of it.
  TrzRecord named;
  named.SetValue("Name", Variant(textOf(link)));
  return importLink(engine, row, named, row.fixedColumn, strSQL);
}

void ImportUnitGroupFieldByUnit(ItemEngineAccess& engine, const Variant& unitLink, std::string_view strColumn,
                                std::string& strSQL) {
  importLinkElement(engine, kUnitGroupByUnit, unitLink, strColumn, strSQL);
}

}  // namespace quillane
