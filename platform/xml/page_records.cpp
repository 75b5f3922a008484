#include "platform/xml/page_records.h"

#include <climits>
#include <new>
#include <utility>

#include <libxml/parserInternals.h>

#include "platform/xml/bounded_record.h"
#include "platform/xml/libxml_support.h"

namespace quillane {
namespace {

using xml_detail::Chars;

constexpr const char* kRecordNameAttribute = "VelmoraNameSpace";
constexpr const char* kClassRecord = "ItemClass";
constexpr int kRecordDepth = 2;
constexpr int kItemDepth = 3;

class Finder {
 public:
  Finder(xmlParserCtxt* ctxt, std::string_view page) : ctxt_(ctxt), page_(page) {}

  PageRecords found;
  bool unplaced = false;  // a tag was read that has no place in the page
  bool Reads(const xmlParserCtxt* ctxt) const { return ctxt == ctxt_; }

  void start(const xmlChar* localName, int attributeCount, const xmlChar** attributes) {
    ++depth_;
    if (depth_ == 1) {
      // Each attribute comes as local name, prefix, URI, value and value's end.
      for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** a = attributes + 5 * i;
        if (std::string_view(Chars(a[0])) == kRecordNameAttribute)
          classes_ = std::string_view(Chars(a[3]), static_cast<std::size_t>(a[4] - a[3])) == kClassRecord;
      }
      return;
    }
    if (depth_ == kRecordDepth) {
      open(record_, recordBegin_);
      if (found.element.empty()) found.element = Chars(localName);
    }
    else if (classes_ && depth_ == kItemDepth && std::string_view(Chars(localName)) == "Item") open(item_, itemBegin_);
    current().StartElement(depth_, Chars(localName));
  }

  void text(const xmlChar* chars, int length) {
    if (depth_ >= kRecordDepth) current().Append(std::string_view(Chars(chars), static_cast<std::size_t>(length)), true);
  }

  void end() {
    const int depth = depth_--;
    if (depth < kRecordDepth) return;
    BoundedRecord& owner = current(depth);
    owner.EndElement(depth);
    if (&owner == &item_ && depth == kItemDepth) {
      close(item_, itemBegin_, found.items);
      ++items_;
    } else if (depth == kRecordDepth) {
      close(record_, recordBegin_, found.records);
      found.records.back().items = std::exchange(items_, 0);
    }
  }

 private:
  // Where the parser stands in the page; libxml2 reports a tag when it has read it.
  std::size_t offset() {
    const long consumed = xmlByteConsumed(ctxt_);
    // A tag that an entity's text holds has no place in the page.
    if (ctxt_->inputNr != 1 || consumed < 0 || static_cast<std::size_t>(consumed) > page_.size()) {
      unplaced = true;
      return 0;
    }
    return static_cast<std::size_t>(consumed);
  }
  void open(BoundedRecord& record, std::size_t& begin) {
    record.Begin(depth_);
    // A start tag has been read up to its closing '>' at least; its attributes hold no '<'.
    begin = page_.rfind('<', offset());
  }
  void close(BoundedRecord& record, std::size_t begin, std::vector<PageRecord>& into) {
    record.Take();
    into.push_back(PageRecord{begin, offset(), begin, record.Name()});
  }
  // The record an event belongs to: the open item, from inside it too, else the record under Root.
  BoundedRecord& current(int depth = 0) { return item_.Open() && (depth == 0 || depth >= kItemDepth) ? item_ : record_; }

  xmlParserCtxt* ctxt_;
  std::string_view page_;
  int depth_ = 0;
  bool classes_ = false;
  // What names the records.
  BoundedRecord record_, item_;
  std::size_t recordBegin_ = 0, itemBegin_ = 0;
  std::int32_t items_ = 0;  // of the open record
};

// The finder of the page, when the event comes from the page itself. libxml2 reads the text of an
// entity the first time it is used with a parser of its own that shares the page's handler: an element
// that comes from there has no place in the page.
Finder* pageFinder(void* ctx, bool element) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  auto* finder = static_cast<Finder*>(ctxt->_private);
  if (!finder || finder->Reads(ctxt)) return finder;
  if (element) finder->unplaced = true;
  return nullptr;
}

void onStart(void* ctx, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
             int attributeCount, int, const xmlChar** attributes) {
  if (Finder* finder = pageFinder(ctx, true)) finder->start(localName, attributeCount, attributes);
}
void onEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  if (Finder* finder = pageFinder(ctx, true)) finder->end();
}
void onText(void* ctx, const xmlChar* chars, int length) {
  if (Finder* finder = pageFinder(ctx, false)) finder->text(chars, length);
}
xmlEntity* onGetEntity(void* ctx, const xmlChar* name) {
  return xml_detail::OwnEntity(static_cast<xmlParserCtxt*>(ctx), name);
}

// The bytes at the head of a page that tell its encoding.
constexpr std::size_t kHead = 4;

// A push parser of the page for handler, given the page's head.
xml_detail::ParserCtxtPtr pageParser(std::string_view page, xmlSAXHandler& handler) {
  const std::size_t head = std::min(page.size(), kHead);
  xml_detail::ParserCtxtPtr ctxt(xmlCreatePushParserCtxt(&handler, nullptr, page.data(), static_cast<int>(head), nullptr));
  if (!ctxt) throw std::bad_alloc();
  return ctxt;
}

// Hands the page after its head to the parser in pieces, as a file is read (a page may be large, and it
// is not copied whole), until the page or the parser ends, or enough says the reading has what it wants.
void readPage(xmlParserCtxt* ctxt, std::string_view page, std::size_t piece, const bool& enough) {
  for (std::size_t at = std::min(page.size(), kHead);;) {
    const std::size_t size = std::min(piece, page.size() - at);
    const bool last = at + size == page.size();
    // The last piece, empty as it may be, tells the parser the page ends.
    xmlParseChunk(ctxt, page.data() + at, static_cast<int>(size), last ? 1 : 0);
    at += size;
    if (last || enough || ctxt->disableSAX) break;
  }
}

}  // namespace

PageRecords FindPageRecords(std::string_view page) {
  if (page.empty() || page.size() > static_cast<std::size_t>(INT_MAX)) return {};
  xml_detail::LibxmlErrors errors;
  xmlSAXHandler handler{};
  xmlSAXVersion(&handler, 2);
  handler.startElementNs = onStart;
  handler.endElementNs = onEnd;
  handler.characters = onText;
  handler.ignorableWhitespace = onText;
  handler.cdataBlock = onText;
  handler.getEntity = onGetEntity;
  xml_detail::ParserCtxtPtr ctxt = pageParser(page, handler);
  Finder finder(ctxt.get(), page);
  ctxt->_private = &finder;
  // No limit on the size of a text: finding the records past the bound is what the reading is for. The
  // document's own entities are replaced as the page's reader replaces them (an element from one has no
  // place in the page, and the page is left whole to its reader), so that a page the reader takes is
  // read here to its end as well.
  xmlCtxtUseOptions(ctxt.get(), xml_detail::kParseOptions | XML_PARSE_IGNORE_ENC | XML_PARSE_HUGE | XML_PARSE_NOENT);
  readPage(ctxt.get(), page, 64 * 1024, false);
  if (!ctxt->wellFormed || finder.unplaced) return {};
  finder.found.found = true;
  return std::move(finder.found);
}

namespace {

struct RootName {
  bool read = false;
  std::optional<std::string> name;
};

void onRoot(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int attributeCount, int,
            const xmlChar** attributes) {
  auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
  auto* root = static_cast<RootName*>(ctxt->_private);
  if (root->read) return;
  root->read = true;
  for (int i = 0; i < attributeCount; ++i) {
    const xmlChar** a = attributes + 5 * i;
    if (std::string_view(Chars(a[0])) == kRecordNameAttribute)
      root->name.emplace(Chars(a[3]), static_cast<std::size_t>(a[4] - a[3]));
  }
  // The rest of the page is not needed.
  xmlStopParser(ctxt);
}

}  // namespace

std::optional<std::string> PageRecordName(std::string_view page) {
  if (page.empty() || page.size() > static_cast<std::size_t>(INT_MAX)) return {};
  xml_detail::LibxmlErrors errors;
  xmlSAXHandler handler{};
  xmlSAXVersion(&handler, 2);
  handler.startElementNs = onRoot;
  handler.getEntity = onGetEntity;
  xml_detail::ParserCtxtPtr ctxt = pageParser(page, handler);
  RootName root;
  ctxt->_private = &root;
  xmlCtxtUseOptions(ctxt.get(), xml_detail::kParseOptions | XML_PARSE_IGNORE_ENC);
  readPage(ctxt.get(), page, 4096, root.read);
  return root.name;
}

namespace {

// The text with every character but a line break made one blank.
void appendBlanked(std::string& into, std::string_view text, bool keepColumns) {
  for (char c : text) {
    if (c == '\n' || c == '\r') into += c;
    // One blank a character: its first byte, not the bytes that continue it.
    else if (keepColumns && (static_cast<unsigned char>(c) & 0xC0) != 0x80) into += ' ';
  }
}

}  // namespace

std::string WithoutSpans(std::string_view page, const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  std::string text;
  text.reserve(page.size());
  std::size_t at = 0;
  for (const auto& [begin, end] : spans) {
    text.append(page.substr(at, begin - at));
    // The lines of a span left out stay, not its width: it may be far larger than anything kept.
    appendBlanked(text, page.substr(begin, end - begin), false);
    at = end;
  }
  return text.append(page.substr(at));
}

std::string RecordsDocument(std::string_view page, const std::vector<PageRecord>& records,
                            const std::vector<std::size_t>& chosen) {
  const std::size_t opened = records.front().begin, closed = records.back().end;
  std::string document(page.substr(0, opened));
  std::size_t at = opened;
  for (std::size_t k : chosen) {
    appendBlanked(document, page.substr(at, records[k].begin - at), true);
    document.append(page.substr(records[k].begin, records[k].end - records[k].begin));
    at = records[k].end;
  }
  return document.append(page.substr(closed));
}

}  // namespace quillane
