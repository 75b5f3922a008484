/*
 * The numbered entry lookup, the 0-based record lookup for native code, and the dispatch table
 * that gives scripts Item, Count and Add by their ids.
 */
#include "platform/xml/TrzRecords.h"

#include "platform/xml/TrzRecord.h"
#include "platform/xml/object_support.h"

namespace quillane {

const Variant& TrzRecords::Item(std::int32_t position) const {
  // Item(1) is items_[0], and Item(Count()) is the last entry; 0, a negative position or Count() +
  // 1 raises error 9.
  if (position < 1 || position > Count()) throw vbError(VbError::SubscriptOutOfRange, xml_detail::kTrzSource);
  return items_[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<TrzRecord> TrzRecords::RecordAt(std::size_t index) const {
  // An index past the end gives ObjectOf null instead of reading outside items_.
  return xml_detail::ObjectOf<TrzRecord>(index < items_.size() ? &items_[index] : nullptr);
}

const DispatchTable& TrzRecords::dispatchTable() const {
  using xml_detail::argument;
  // Built on the first call and shared by every vector.
  static const DispatchTable table =
      DispatchBuilder<TrzRecords>()
          .raw("Item", 0, InvokeKind::Get,
               [](TrzRecords& v, Arguments a) { return v.Item(CLng(argument(a, 0, 1))); })
          .signature<Variant, std::int32_t>(Args("Index"))
          .get("Count", 1, &TrzRecords::Count)
          .raw("Add", 2, InvokeKind::Method,
               [](TrzRecords& v, Arguments a) {
                 // The entry is stored as given, so a vector may hold plain values as well as
                 // records.
                 v.Add(argument(a, 0, 1));
                 return Variant();
               })
          .signature<void, Variant>(Args("Item"))
          .build();
  return table;
}

}  // namespace quillane
