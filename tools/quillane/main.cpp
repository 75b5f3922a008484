// quillane: the command-line caller of "Quillane.clsExpImp". It builds the props string, sets the
// facade's options, calls one member and reports the outcome; the exchange itself is the library's.
#include <iostream>
#include <stdexcept>
#include <string>

#include "exchange/mdlLanguage.h"
#include "platform/automation/automation.h"
#include "tools/quillane/commands.h"
#include "tools/quillane/interrupt.h"
#include "tools/quillane/language.h"
#include "tools/quillane/options.h"
#include "tools/quillane/plain_text.h"
#include "tools/quillane/roads.h"
#include "tools/quillane/usage.h"

namespace quillane::cli {
namespace {

using mdlLanguage::LoadLangString;

// "help", "-h" or --help, anywhere: the usage of the command named, else the whole usage.
bool HelpAsked(const CommandLine& line) {
  if (line.flag("help")) return true;
  for (const std::string& word : line.words)
    if (word == "-h") return true;
  return !line.words.empty() && line.words[0] == "help";
}

int Help(const CommandLine& line) {
  for (const std::string& word : line.words) {
    if (word == "help" || word == "-h") continue;
    const std::string usage = CommandUsage(word);
    if (usage.empty()) throw std::runtime_error(LoadLangString("未知的命令：") + word);
    std::cout << usage;
    return 0;
  }
  std::cout << Usage();
  return 0;
}

int Run(int argc, char** argv) {
  // The language first, so that errors of the command line itself are in it; an unknown one is refused
  // in the language the program would speak without it.
  ChooseLanguage(argc, argv);
  CommandLine line = Parse(argc, argv,
                           {"sample", "db", "props", "type", "per-count", "since", "out", "bulk", "in", "filter",
                            "user", "lang", "acct-type", "system-type", "class"},
                           {"check-uuid", "add-new-only", "interactive", "help", "version", "details"});
  ShowDetails(line.flag("details"));
  if (HelpAsked(line)) return Help(line);
  if (line.flag("version")) {
    RefuseStrayWords(line, 0);
    std::cout << "quillane " << QUILLANE_VERSION << '\n';
    return 0;
  }
  if (line.words.empty()) {
    // No command: the usage where errors go, and the status of a command line refused.
    std::cerr << LoadLangString("缺少命令。") << '\n' << Usage();
    return 1;
  }
  CheckRoad(line);
  const std::string& command = line.words[0];
  if (command == "init") return Init(line);
  if (command == "export") return Export(line, false);
  if (command == "import") return Import(line);
  if (command == "keys" && line.words.size() > 1) {
    if (line.words[1] == "export") return Export(line, true);
    if (line.words[1] == "import") return ImportKeys(line);
  }
  throw std::runtime_error(LoadLangString("未知的命令：") + command + LoadLangString("（quillane --help 列出命令）"));
}

// A failure of the whole run: one plain line, or the library's whole text with --details.
void Report(const std::string& text) {
  if (DetailsShown()) {
    std::cerr << "quillane: " << text << '\n';
    return;
  }
  const std::vector<std::string> lines = PlainLines(text);
  if (lines.empty()) std::cerr << "quillane: " << text << '\n';
  for (const std::string& line : lines) std::cerr << "quillane: " << line << '\n';
}

}  // namespace
}  // namespace quillane::cli

int main(int argc, char** argv) {
  int status = 1;
  try {
    status = quillane::cli::Run(argc, argv);
  } catch (const quillane::AutomationError& e) {
    // A call a signal stopped fails as it was asked to (a file it may no longer keep, a cancel): the
    // interrupt is what is said of it.
    if (!quillane::cli::Interruption()) quillane::cli::Report(e.description);
  } catch (const std::exception& e) {
    if (!quillane::cli::Interruption()) quillane::cli::Report(e.what());
  }
  return quillane::cli::EndOfInterruptedRun(status);
}
