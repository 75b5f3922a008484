#include "platform/xml/TrzRecord.h"

#include <tuple>

#include "platform/automation/vbtext.h"
#include "platform/xml/TrzRecords.h"
#include "platform/xml/object_support.h"

namespace quillane {

namespace {

// Keys are compared at every store and lookup; most differ in length already, and most of the rest in
// their last letter, which is told without regard to case by its bit for case alone.
bool sameKey(const std::string& a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a.back() | 0x20) == (b.back() | 0x20)) && SameText(a, b);
}

}  // namespace

unsigned TrzRecord::keyBit(std::string_view key) {
  if (key.empty()) return 0;
  // Or-ing in the bit for case alone gives a letter's two cases one value, as sameKey needs.
  auto folded = [](char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c) | 0x20); };
  const std::uint32_t mix = static_cast<std::uint32_t>(key.size()) ^ folded(key.front()) << 8 ^
                            folded(key[key.size() / 2]) << 16 ^ folded(key.back()) << 24;
  return (mix * 0x9E3779B1u) >> 24;
}

const Variant* TrzRecord::Find(std::string_view key) const {
  if (!holdsBit(keyBit(key))) return nullptr;
  // Importers ask for a record's keys in about the order it holds them, and ask again for the key they
  // found last: the search starts there and wraps around. A key stands once, so where it is found does
  // not matter.
  const std::size_t count = entries_.size();
  for (std::size_t k = 0, at = lastFound_ < count ? lastFound_ : 0; k < count; ++k, at = at + 1 < count ? at + 1 : 0) {
    if (sameKey(entries_[at].first, key)) {
      lastFound_ = at;
      return &entries_[at].second;
    }
  }
  return nullptr;
}

const Variant& TrzRecord::Item(std::string_view key) const {
  if (const Variant* v = Find(key)) return *v;
  throw AutomationError(static_cast<std::int32_t>(VbError::InvalidProcedureCall), xml_detail::kTrzSource,
                        "The record has no key \"" + std::string(key) + "\"");
}

void TrzRecord::SetValue(std::string_view key, Variant value) {
  const unsigned bit = keyBit(key);
  if (holdsBit(bit)) {
    for (Entry& e : entries_) {
      if (sameKey(e.first, key)) {
        e.second = std::move(value);
        return;
      }
    }
  }
  append(bit, key, std::move(value));
}

void TrzRecord::AppendNewKey(std::string_view key, Variant&& value) { append(keyBit(key), key, std::move(value)); }

void TrzRecord::append(unsigned bit, std::string_view key, Variant&& value) {
  // A record of a document holds a dozen keys or more: room for them at once, unless the maker said.
  if (entries_.capacity() == 0) entries_.reserve(16);
  keyBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(std::move(value)));
}

void TrzRecord::SetObject(std::string_view key, ObjectRef object) { SetValue(key, Variant(std::move(object))); }

Variant TrzRecord::GetValue(std::string_view key, Variant fallback) const {
  const Variant* v = Find(key);
  return v ? *v : fallback;
}

const std::string& TrzRecord::Key(std::int32_t position) const {
  if (position < 1 || position > Count()) throw vbError(VbError::SubscriptOutOfRange, xml_detail::kTrzSource);
  return entries_[static_cast<std::size_t>(position - 1)].first;
}

std::shared_ptr<TrzRecord> TrzRecord::GetRecord(std::string_view key) const {
  return xml_detail::ObjectOf<TrzRecord>(Find(key));
}

std::shared_ptr<TrzRecords> TrzRecord::GetVector(std::string_view key) const {
  return xml_detail::ObjectOf<TrzRecords>(Find(key));
}

const DispatchTable& TrzRecord::dispatchTable() const {
  using xml_detail::argument;
  static const DispatchTable table =
      DispatchBuilder<TrzRecord>()
          .raw("Item", 0, InvokeKind::Get,
               [](TrzRecord& r, Arguments a) { return r.Item(CStr(argument(a, 0, 1))); })
          .signature<Variant, std::string>(Args("Key"))
          .raw("SetValue", 1, InvokeKind::Method,
               [](TrzRecord& r, Arguments a) {
                 r.SetValue(CStr(argument(a, 0, 2)), argument(a, 1, 2));
                 return Variant();
               })
          .signature<void, std::string, Variant>(Args("Key", "Value"))
          .raw("SetObject", 2, InvokeKind::Method,
               [](TrzRecord& r, Arguments a) {
                 r.SetObject(CStr(argument(a, 0, 2)), fromVariant<ObjectRef>(argument(a, 1, 2)));
                 return Variant();
               })
          .signature<void, std::string, ObjectRef>(Args("Key", "Value"))
          .raw("Exists", 3, InvokeKind::Method,
               [](TrzRecord& r, Arguments a) { return Variant(r.Exists(CStr(argument(a, 0, 1)))); })
          .signature<bool, std::string>(Args("Key"))
          .raw("GetValue", 4, InvokeKind::Method,
               [](TrzRecord& r, Arguments a) { return r.GetValue(CStr(argument(a, 0, 2)), argument(a, 1, 2)); })
          .signature<Variant, std::string, Variant>(Args("Key", "Default"))
          .get("Count", 5, &TrzRecord::Count)
          .raw("Key", 6, InvokeKind::Get,
               [](TrzRecord& r, Arguments a) { return Variant(r.Key(CLng(argument(a, 0, 1)))); })
          .signature<std::string, std::int32_t>(Args("Index"))
          .build();
  return table;
}

}  // namespace quillane
