/*
 * Joins the pages of one export into one file. AddPage checks and parses each page and counts its
 * records with BulkRecords. It writes the first page up to its open Root tag, and for each later
 * page only the children of its Root. Finish closes the Root and keeps the file. Abandon, or a
 * Finish before any page, drops the file, and after either one AddPage refuses.
 */
#include "platform/xml/stitched_file.h"

#include <string_view>

#include "platform/automation/vbtext.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/DOMNode.h"

namespace quillane {
namespace {

constexpr std::string_view kRootEnd = "</Root>";

// A Root without records, written in one empty-element tag at the end of the page.
bool endsWithEmptyRoot(const std::string& page) {
  // An empty Root must be the page's last tag. "<Root a='1'/>" passes, since a space follows
  // "<Root" and its only '>' is the final character, while "<RootX/>" fails on the 'X'.
  const std::size_t lastTag = page.rfind('<');
  return page.ends_with("/>") && lastTag != std::string::npos && page.compare(lastTag, 5, "<Root") == 0 &&
         lastTag + 5 < page.size() && (page[lastTag + 5] == ' ' || page[lastTag + 5] == '/') &&
         page.find('>', lastTag) == page.size() - 1;
}

}  // namespace

std::int32_t BulkRecords(const DOMDocument& page) {
  std::shared_ptr<DOMNode> root = page.documentElement();
  std::shared_ptr<DOMNodeList> elements = root ? root->selectNodes("*") : nullptr;
  std::int32_t records = 0;
  for (std::int32_t i = 0; elements && i < elements->length(); ++i) {
    const std::string name = elements->item(i)->nodeName();
    // With no prefix, find returns npos and npos + 1 wraps to 0, so the whole name is compared;
    // "q:ItemClass" compares "ItemClass".
    if (name.substr(name.find(':') + 1) != "ItemClass") {
      ++records;
    } else if (std::shared_ptr<DOMNodeList> items = elements->item(i)->selectNodes("Item")) {
      records += items->length();
    }
  }
  return records;
}

StitchedFile::StitchedFile(std::string path, Refusal refusal) : refusal_(std::move(refusal)) {
  file_.emplace(std::move(path), OutputFile::Encoding::Utf16Le);
}

StitchedFile::~StitchedFile() = default;

void StitchedFile::AddPage(const std::string& page, const std::function<void()>& onRecord) {
  if (!file_) throw refusal_(Left(page, 200));
  // The first page's Root stays open for the records of the later pages.
  std::string head;
  if (!started_) {
    if (page.ends_with(kRootEnd)) head = page.substr(0, page.size() - kRootEnd.size());
    else if (endsWithEmptyRoot(page)) head = page.substr(0, page.size() - 2) + ">";
    else throw refusal_(Left(page, 200));
  }
  // The first page is read only to be counted: it is written as it came.
  DOMDocument document;
  if (!document.loadXML(page)) throw refusal_(document.parseError()->reason());
  records_ += BulkRecords(document);
  if (!started_) {
    file_->Write(head);
    started_ = true;
    return;
  }
  // Only the child nodes of the later page's root element go in, so its own Root tags are dropped;
  // each one written is reported to onRecord.
  auto records = document.documentElement()->childNodes();
  for (std::int32_t i = 0; i < records->length(); ++i) {
    file_->Write(records->item(i)->xml());
    if (onRecord) onRecord();
  }
}

bool StitchedFile::Finish() {
  if (!file_ || !started_) {
    Abandon();
    return false;
  }
  file_->Write(kRootEnd);
  file_->Keep();
  file_.reset();
  return true;
}

void StitchedFile::Abandon() noexcept { file_.reset(); }

}  // namespace quillane
