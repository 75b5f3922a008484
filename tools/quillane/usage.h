// The text of --help: the whole usage, or that of one command.
#pragma once

#include <string>

namespace quillane::cli {

// The whole usage: every command, the conventions of the output, the options and the data types.
std::string Usage();

// The usage of one command ("init", "export", "import", "keys"): its forms and the options they take.
// Empty when the program has no such command.
std::string CommandUsage(const std::string& command);

}  // namespace quillane::cli
