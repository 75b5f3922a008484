// The type library: what an automation client reads of the public classes before it calls them. A
// class's members and events are its own dispatch table, which describes every member with the
// signature its calls go through; the ItemObject enumeration is the C header's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/automation/object.h"
#include "registration/public_classes.h"

namespace quillane::registration {

struct EnumValue {
  std::string_view name;
  std::int32_t value;
};

// The ItemObject enumeration, in the order of its values.
std::span<const EnumValue> ItemObjectEnumeration();

// The public class of a ProgID (compared without regard to case), or nullptr.
const PublicClass* FindByProgID(std::string_view progID);

// The members and events of a class this build carries. Its table lives as long as the library; an
// object of the class is made to reach it and let go at once. Raises error 429 when the build lacks it.
const DispatchTable& DescriptionOf(const PublicClass& cls);

}  // namespace quillane::registration
