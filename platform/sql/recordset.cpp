/*
 * Implements a client-side, scrollable recordset over a Rowset it owns, plus the Field and Fields
 * objects that scripts reach it through. A filter never reorders or removes rows: visible_ lists
 * the indexes of the rows that pass it, and position_ indexes visible_, so -1 means BOF and
 * visible_.size() means EOF. Every read maps the position through visible_ into rows_.rows. Field
 * and Fields share ownership of the recordset and read through it on each call, so a Field's Value
 * follows the current row as the recordset moves. Find and Filter parse their text with Criteria
 * against the rowset's columns.
 */
#include "platform/sql/recordset.h"

#include <numeric>

#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"
#include "platform/sql/errors.h"

namespace quillane::sql {
namespace {

constexpr const char* kRecordsetSource = "ADODB.Recordset";
constexpr const char* kFieldsSource = "ADODB.Fields";
constexpr const char* kFieldSource = "ADODB.Field";

// ADO's type of a value that no declared column type describes (an expression).
std::int32_t adoTypeOfValue(const Variant& v) {
  switch (v.type()) {
    case VarType::Boolean: return 11;
    case VarType::Integer: return 2;
    case VarType::Long: return 3;
    case VarType::Double: return 5;
    case VarType::Currency: return 6;
    case VarType::Date: return 135;
    case VarType::String: return 200;
    case VarType::Bytes: return 128;
    default: return 12;  // adVariant
  }
}

// SameText of two names of one length, inline: a field is looked up by name at every read, among
// columns whose names mostly share their length and first letter. Only ASCII letters fold, as there.
bool sameName(std::string_view a, std::string_view b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    const auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x == y) continue;
    const unsigned folded = x | 0x20u;
    if (folded != (y | 0x20u) || folded < 'a' || folded > 'z') return false;
  }
  return true;
}

}  // namespace

// position_ starts at its default of 0, so an empty rowset is at once BOF (visible_ empty) and EOF
// (0 >= 0). With no filter, visible_ is the identity 0..n-1.
Recordset::Recordset(Rowset rows) : open_(true), rows_(std::move(rows)), visible_(rows_.rows.size()) {
  std::iota(visible_.begin(), visible_.end(), std::size_t{0});
}

Recordset::Recordset() = default;

void Recordset::requireOpen() const {
  if (!open_) throw AdoObjectError(AdoError::ObjectClosed, kRecordsetSource);
}

bool Recordset::Eof() const {
  requireOpen();
  return position_ >= static_cast<std::int64_t>(visible_.size());
}

bool Recordset::Bof() const {
  requireOpen();
  return position_ < 0 || visible_.empty();
}

std::int32_t Recordset::RecordCount() const {
  requireOpen();
  return static_cast<std::int32_t>(visible_.size());
}

void Recordset::MoveFirst() {
  requireOpen();
  position_ = 0;
}

void Recordset::MoveLast() {
  requireOpen();
  // On an empty recordset the position stays 0, which Eof and Bof both report as true.
  position_ = visible_.empty() ? 0 : static_cast<std::int64_t>(visible_.size()) - 1;
}

void Recordset::MoveNext() {
  // Eof already checks that the recordset is open, so no separate check is made here.
  if (Eof()) throw AdoObjectError(AdoError::NoCurrentRecord, kRecordsetSource);
  ++position_;
}

void Recordset::MovePrevious() {
  requireOpen();
  // Stepping back from 0 gives -1 (BOF), and stepping back from EOF gives the last visible row.
  if (position_ < 0 || visible_.empty()) throw AdoObjectError(AdoError::NoCurrentRecord, kRecordsetSource);
  --position_;
}

std::int32_t Recordset::FieldCount() const {
  requireOpen();
  return static_cast<std::int32_t>(rows_.columns.size());
}

const std::string& Recordset::FieldName(std::size_t index) const {
  requireOpen();
  return rows_.columns.at(index).name;
}

std::size_t Recordset::FieldIndex(std::string_view name) const {
  if (std::optional<std::size_t> c = FindField(name)) return *c;
  throw AdoObjectError(AdoError::ItemNotFound, kFieldsSource);
}

std::optional<std::size_t> Recordset::FindField(std::string_view name) const {
  requireOpen();
  for (std::size_t c = 0; c < rows_.columns.size(); ++c)
    if (rows_.columns[c].name.size() == name.size() && sameName(rows_.columns[c].name, name)) return c;
  return std::nullopt;
}

const std::vector<Variant>& Recordset::currentRow() const {
  // Raises "no current record" at BOF or EOF, which also covers an empty or fully filtered
  // recordset.
  if (Eof() || Bof()) throw AdoObjectError(AdoError::NoCurrentRecord, kFieldSource);
  return rows_.rows[visible_[static_cast<std::size_t>(position_)]];
}

const Variant& Recordset::Value(std::string_view fieldName) const { return currentRow()[FieldIndex(fieldName)]; }

const Variant& Recordset::Value(std::size_t index) const {
  // The index is checked before the current row, so a bad index raises 3265 even when there is no
  // current row.
  if (index >= static_cast<std::size_t>(FieldCount())) throw AdoObjectError(AdoError::ItemNotFound, kFieldsSource);
  return currentRow()[index];
}

std::int32_t Recordset::FieldType(std::size_t index) const {
  requireOpen();
  const RowsetColumn& column = rows_.columns.at(index);
  // A nonzero declared type wins. Otherwise the first non-null value in any row decides, including
  // rows the filter hides. When every value is null the result is 12.
  if (column.type.adoType != 0) return column.type.adoType;
  for (const auto& row : rows_.rows)
    if (!row[index].isNull()) return adoTypeOfValue(row[index]);
  return adoTypeOfValue(Variant::null());
}

std::shared_ptr<Field> Recordset::Item(const Variant& index) {
  std::size_t column;
  if (index.isString()) {
    column = FieldIndex(index.as<std::string>());
  } else {
    // Any non-text index is converted with CLng and range-checked: 0 is the first column, and
    // FieldCount() is already out of range.
    std::int32_t position = CLng(index);
    if (position < 0 || position >= FieldCount()) throw AdoObjectError(AdoError::ItemNotFound, kFieldsSource);
    column = static_cast<std::size_t>(position);
  }
  // The Field shares ownership of this recordset, so it stays readable for as long as the Field is
  // held.
  return std::make_shared<Field>(std::static_pointer_cast<Recordset>(shared_from_this()), column);
}

std::shared_ptr<Fields> Recordset::FieldsCollection() {
  requireOpen();
  return std::make_shared<Fields>(std::static_pointer_cast<Recordset>(shared_from_this()));
}

void Recordset::Find(const std::string& criteria, std::int32_t skipRecords, std::int32_t searchDirection) {
  // Called only for its check: raises 3021 when there is no current row, before the direction is
  // checked.
  currentRow();
  if (searchDirection != 1 && searchDirection != -1) throw AdoObjectError(AdoError::InvalidArgument, kRecordsetSource);
  Criteria test(criteria, rows_.columns, kRecordsetSource);
  auto count = static_cast<std::int64_t>(visible_.size());
  // The search starts skipRecords rows away in the search direction; with a skip of 0 the current
  // row itself is tested first. For example, at position 2 with skip 1 and direction -1, rows 1
  // and then 0 are tested. A start outside the range tests nothing and ends at EOF or BOF.
  for (std::int64_t p = position_ + static_cast<std::int64_t>(skipRecords) * searchDirection; p >= 0 && p < count;
       p += searchDirection) {
    if (test.matches(rows_.rows[visible_[static_cast<std::size_t>(p)]])) {
      position_ = p;
      return;
    }
  }
  position_ = searchDirection > 0 ? count : -1;
}

void Recordset::setFilter(const Variant& criteria) {
  requireOpen();
  std::string text = criteria.isString() ? criteria.as<std::string>() : std::string();
  // Accepts only text or a number equal to 0; a numeric 0 leaves text empty and so removes the
  // filter.
  if (!criteria.isString() && !(criteria.isNumeric() && CLng(criteria) == 0))
    throw AdoObjectError(AdoError::InvalidArgument, kRecordsetSource);
  std::vector<std::size_t> visible;
  // Text that is only blanks counts as no filter; it is cleared so that Filter then reports 0.
  if (Trim(text).empty()) {
    for (std::size_t r = 0; r < rows_.rows.size(); ++r) visible.push_back(r);
    text.clear();
  } else {
    Criteria test(text, rows_.columns, kRecordsetSource);
    for (std::size_t r = 0; r < rows_.rows.size(); ++r)
      if (test.matches(rows_.rows[r])) visible.push_back(r);
  }
  // The state changes only after the new list is built, so criteria that fail to parse leave the
  // old filter and position in place.
  visible_ = std::move(visible);
  filterText_ = std::move(text);
  // Moves to the first row that passes; if none passes, this is EOF and BOF at once.
  position_ = 0;
}

Variant Recordset::Filter() const {
  requireOpen();
  return filterText_.empty() ? Variant(std::int32_t{0}) : Variant(filterText_);
}

void Recordset::Close() {
  // Closing an already closed recordset raises 3704.
  requireOpen();
  open_ = false;
  rows_ = Rowset{};
  visible_.clear();
  filterText_.clear();
  position_ = 0;
}

const DispatchTable& Recordset::dispatchTable() const {
  // With no argument this gives the collection; with one it gives the field named or numbered by
  // that argument.
  auto fields = [](Recordset& rs, Arguments args) -> Variant {
    if (args.size() > 1) throw vbError(VbError::WrongArgumentCount);
    return args.empty() ? Variant(rs.FieldsCollection()) : Variant(rs.Item(args[0]));
  };
  // Built once on the first call and shared by every recordset. Fields is registered as both a
  // property read and a method call. The two Variants after Find fill skipRecords and
  // searchDirection when a script omits them.
  static const DispatchTable table = DispatchBuilder<Recordset>()
                                         .get("EOF", 1, &Recordset::Eof)
                                         .get("BOF", 2, &Recordset::Bof)
                                         .get("RecordCount", 3, &Recordset::RecordCount)
                                         .get("State", 4, &Recordset::State)
                                         .method("MoveFirst", 5, &Recordset::MoveFirst)
                                         .method("MoveLast", 6, &Recordset::MoveLast)
                                         .method("MoveNext", 7, &Recordset::MoveNext)
                                         .method("MovePrevious", 8, &Recordset::MovePrevious)
                                         .raw("Fields", 0, InvokeKind::Get, fields)
                                         .raw("Fields", 0, InvokeKind::Method, fields)
                                         .method("Find", 9, &Recordset::Find, {Variant(std::int32_t{0}), Variant(std::int32_t{1})})
                                         .get("Filter", 10, &Recordset::Filter)
                                         .let("Filter", 10, &Recordset::setFilter)
                                         .method("Close", 11, &Recordset::Close)
                                         .build();
  return table;
}

const DispatchTable& Field::dispatchTable() const {
  static const DispatchTable table = DispatchBuilder<Field>()
                                         .get("Name", 1, &Field::Name)
                                         .get("Value", 0, &Field::Value)
                                         .get("Type", 2, &Field::Type)
                                         .build();
  return table;
}

const DispatchTable& Fields::dispatchTable() const {
  auto item = [](Fields& f, Arguments args) -> Variant {
    // No argument raises "argument not optional", and more than one raises "wrong argument count".
    if (args.size() != 1) throw vbError(args.empty() ? VbError::ArgumentNotOptional : VbError::WrongArgumentCount);
    return Variant(f.Item(args[0]));
  };
  static const DispatchTable table = DispatchBuilder<Fields>()
                                         .get("Count", 1, &Fields::Count)
                                         .raw("Item", 0, InvokeKind::Get, item)
                                         .raw("Item", 0, InvokeKind::Method, item)
                                         .build();
  return table;
}

}  // namespace quillane::sql
