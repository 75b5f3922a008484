#include "tools/quillane/language.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "exchange/mdlLanguage.h"
#include "platform/automation/vbtext.h"
#include "platform/erp/lang_info.h"

namespace quillane::cli {
namespace {

std::string Configured(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? std::string(Trim(value)) : std::string();
}

// The language of the messages as the locale names it: "language[_TERRITORY][.codeset][@modifier]".
const char* LocaleLanguage() {
  std::string locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = Configured(variable); !locale.empty()) break;
  std::string_view name = locale;
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "chs";
  if (name == "zh_TW" || name == "zh_HK" || name == "zh_MO") return "cht";
  if (name == "zh" || name.starts_with("zh_")) return "chs";
  return "en";
}

}  // namespace

bool KnownLanguage(const std::string& name) { return name == "chs" || name == "en" || name == "cht"; }

void ChooseLanguage(int argc, char** argv) {
  std::optional<std::string> given;
  for (int i = 1; i + 1 < argc && !given; ++i)
    if (std::string_view(argv[i]) == "--lang") given = argv[i + 1];
  // The library takes the configured language in any case, and hands on one it does not know as it
  // is, which then reads as Chinese in silence: the program refuses it, as it refuses one given to --lang.
  const std::string configured = LCase(erp::ConfiguredLanguage());
  const char* configuredBy = std::getenv("QUILLANE_LANGUAGE") && !Configured("QUILLANE_LANGUAGE").empty()
                                 ? "QUILLANE_LANGUAGE"
                                 : "Language (registry)";
  const bool configuredKnown = KnownLanguage(configured);
  const std::string fallback = configuredKnown ? configured : LocaleLanguage();
  const bool givenKnown = given && KnownLanguage(*given);
  setenv("QUILLANE_LANGUAGE", givenKnown ? given->c_str() : fallback.c_str(), 1);
  const std::string refused = mdlLanguage::LoadLangString("未知的语言（可用 chs、en、cht）：");
  if (given && !givenKnown) throw std::runtime_error(refused + *given);
  if (!given && !configured.empty() && !configuredKnown)
    throw std::runtime_error(refused + configured + " (" + configuredBy + ")");
}

}  // namespace quillane::cli
