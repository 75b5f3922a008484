#include "tools/quillane/documents.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "exchange/mdlLanguage.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/libxml_support.h"
#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/stitched_file.h"
#include "tools/quillane/files.h"

namespace quillane::cli {
namespace {

// The first fault that makes a text no well-formed document.
class WellFormedCheck : public ISAXErrorHandler {
 public:
  std::string fault;
  void fatalError(const ISAXLocator&, const std::string& message, std::int32_t) override {
    if (fault.empty()) fault = message;
  }
};

}  // namespace

void RefuseFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error(mdlLanguage::LoadLangString("这是文件夹，不是文件：") + path);
}

std::string ReadPage(const std::string& path) {
  RefuseFolder(path);
  const std::string file = path == kStandardStream ? "/dev/stdin" : path;
  // Read once: a pipe cannot be read a second time from its start.
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) throw std::runtime_error(path + ": " + std::strerror(errno));
  // The library is handed the text as the file has it, each character on its line and column, so
  // that what it says of a record points into the file.
  std::string text = xml_detail::DocumentText(std::move(bytes));
  // Checked in pieces, without a tree of it: a page may be large.
  auto check = std::make_shared<WellFormedCheck>();
  SAXXMLReader reader;
  reader.putErrorHandler(check);
  reader.parseText(text);
  if (!check->fault.empty()) throw std::runtime_error(path + ": " + check->fault);
  return text;
}

std::int32_t PageRecords(const std::string& page) {
  DOMDocument document;
  return document.loadXML(page) ? BulkRecords(document) : 0;
}

}  // namespace quillane::cli
