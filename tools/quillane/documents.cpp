#include "tools/quillane/documents.h"

#include <filesystem>
#include <stdexcept>

#include "exchange/mdlLanguage.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/stitched_file.h"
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

std::int32_t PageRecords(const std::string& page) {
  DOMDocument document;
  return document.loadXML(page) ? BulkRecords(document) : 0;
}

}  // namespace quillane::cli
