/*
 * Finds public classes by ProgID, reaches a class's dispatch table by creating an object of it,
 * and exposes the ItemObject values taken from the C header's macro list.
 */
#include "registration/type_library.h"

#include "platform/automation/factory.h"
#include "platform/automation/vbtext.h"
#include "quillane/quillane.h"

namespace quillane::registration {
namespace {

// Each macro entry becomes an EnumValue holding its name as text and its value.
#define QUILLANE_ITEM_OBJECT_ENTRY(name, value) EnumValue{#name, value},
constexpr EnumValue kItemObject[] = {QUILLANE_ITEM_OBJECTS(QUILLANE_ITEM_OBJECT_ENTRY)};
#undef QUILLANE_ITEM_OBJECT_ENTRY

}  // namespace

std::span<const EnumValue> ItemObjectEnumeration() { return kItemObject; }

const PublicClass* FindByProgID(std::string_view progID) {
  for (const PublicClass& cls : PublicClasses())
    if (SameText(ProgIDOf(cls), progID)) return &cls;
  return nullptr;
}

const DispatchTable& DescriptionOf(const PublicClass& cls) { return CreateObject(ProgIDOf(cls))->dispatchTable(); }

}  // namespace quillane::registration
