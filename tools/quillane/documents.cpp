#include "tools/quillane/documents.h"

#include <filesystem>
#include <stdexcept>

#include "exchange/mdlLanguage.h"
#include "platform/xml/DOMDocument.h"
#include "tools/quillane/files.h"

namespace quillane::cli {

void RefuseFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error(mdlLanguage::LoadLangString("这是文件夹，不是文件：") + path);
}

std::string ReadPage(const std::string& path) {
  RefuseFolder(path);
  DOMDocument document;
  if (!document.load(path == kStandardStream ? "/dev/stdin" : path)) {
    // The parser's reason names the line.
    throw std::runtime_error(path + ": " + document.parseError()->reason());
  }
  return document.xml();
}

}  // namespace quillane::cli
