// The language of the program's messages, and of the props string it builds.
#pragma once

#include <string>

namespace quillane::cli {

// Chooses the language for the run, in this order: --lang among the arguments (when it names one of
// chs, en, cht), else QUILLANE_LANGUAGE, else the registry's Language value, else the locale's
// language (LC_ALL, LC_MESSAGES, LANG): zh_CN and other Chinese chs, zh_TW and zh_HK cht, any other
// language en, and the C or POSIX locale or none chs. The choice goes to QUILLANE_LANGUAGE, where the
// library reads it. A language given or configured that is none of the three is refused
// (std::runtime_error naming it and where it was set) in the language the next source gives.
void ChooseLanguage(int argc, char** argv);

// chs, en or cht.
bool KnownLanguage(const std::string& name);

}  // namespace quillane::cli
