// Creation by ProgID for a C caller. A ProgID the library cannot create is named in the error's
// description ("ActiveX component can't create object -- Quillane.clsNoSuch"), as the library's own
// creation of its components names it: a caller who built the text from parts sees which one was wrong.
#pragma once

#include <string_view>

#include "platform/automation/object.h"

namespace quillane::capi {

ObjectRef CreateByProgID(std::string_view progID);
// Error 429 for a ProgID of no class the call can serve.
[[noreturn]] void RefuseProgID(std::string_view progID);

}  // namespace quillane::capi
