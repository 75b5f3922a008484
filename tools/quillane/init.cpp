#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "accountset/accountset.h"
#include "exchange/mdlLanguage.h"
#include "tools/quillane/commands.h"
#include "tools/quillane/counts.h"
#include "tools/quillane/files.h"
#include "tools/quillane/progress.h"
#include "tools/quillane/props.h"

namespace quillane::cli {
namespace {

using mdlLanguage::LoadLangString;

// What stands in the way of a new file at path, in words of its own: the engine would open an
// existing file, and says "No such file or directory" of a folder it may not write (it tries to
// open the file read-only after the write access was refused).
void RefuseUnmakeable(const std::string& path) {
  if (path == kStandardStream) throw std::runtime_error(LoadLangString("init 需要文件名，不能是 -"));
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::is_directory(status)) throw std::runtime_error(LoadLangString("这是文件夹，不是文件：") + path);
  if (status.type() != std::filesystem::file_type::not_found)
    throw std::runtime_error(LoadLangString("文件已经存在：") + path);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
    throw std::runtime_error(LoadLangString("无法建立账套：") + path + " (" + std::strerror(errno) + ")");
}

}  // namespace

int Init(const CommandLine& line) {
  if (line.words.size() != 2) throw std::runtime_error(LoadLangString("init 需要一个文件名"));
  const std::string& path = line.words[1];
  // Read first: a kind that is none is refused whether or not a sample is asked for.
  const accountset::Kind kind = KindOf(line);
  RefuseUnmakeable(path);
  if (line.value("sample")) {
    ProgressBar bar("init " + path + " classes", 0);
    // The access rights of the sample's custom classes are named in the user's language, as an import
    // of those classes names them.
    accountset::CreateSample(
        path, NumberOption(line, "sample", 0), kind,
        [&bar](std::int32_t done, std::int32_t total) {
          bar.SetTotal(total);
          bar.Update(done);
        },
        [](std::string_view text) { return LoadLangString(text); });
  } else {
    accountset::CreateEmpty(path);
  }
  auto counts = RecordsPerClass(path);
  std::cout << LoadLangString(counts.empty() ? "已建立空账套：" : "已建立账套：") << path << '\n';
  for (const auto& [name, records] : counts) std::cout << "  " << name << ": " << records << '\n';
  return 0;
}

}  // namespace quillane::cli
