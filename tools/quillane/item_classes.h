// The custom item classes named by --class, resolved against the account set.
#pragma once

#include <string>

#include "tools/quillane/options.h"

namespace quillane::cli {

// The value of --class as the library's road takes it. A class is named by its stored name or by its
// name in the language of the props string, whichever road: a page's class goes to the library by its
// stored name, a bulk file's classes (joined by "|") by their names in that language, as those members
// look them up. A class named twice is exported once. Throws std::runtime_error when the option is
// missing, names an empty class, names several classes for a page, or names for a bulk file a class
// that has no name in that language. A name no class bears goes on as it is, for the library to say so.
std::string ItemClassNamesOf(const CommandLine& line, const std::string& props, bool bulk);

}  // namespace quillane::cli
