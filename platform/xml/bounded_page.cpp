#include "platform/xml/bounded_page.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/automation/vbtext.h"
#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/bounded_record.h"
#include "platform/xml/page_records.h"
#include "platform/xml/xml_markup.h"

namespace quillane {
namespace {

constexpr const char* kRecordNameAttribute = "VelmoraNameSpace";
constexpr const char* kClassRecord = "ItemClass";
constexpr std::int32_t kRecordDepth = 2;
constexpr std::int32_t kItemDepth = 3;

// One reading of the page with the SAX reader, as a bulk file is read, so that a record is measured as
// the bulk roads measure it: entities replaced, in pieces, never held whole.
class PageReader : public ISAXContentHandler, public ISAXErrorHandler {
 public:
  struct Refusal {
    bool item;
    std::int32_t ordinal;
    std::string identification;
  };
  std::vector<Refusal> refused;
  bool wellFormed = true;

  void startPrefixMapping(const std::string& prefix, const std::string& uri) override {
    declarations_ += NamespaceDeclaration(prefix, uri);
  }
  void startElement(const std::string&, const std::string& localName, const std::string& qName,
                    const ISAXAttributes& attributes) override {
    const std::string tag = StartTag(qName, std::exchange(declarations_, std::string()), attributes);
    ++depth_;
    if (depth_ == 1) {
      for (std::int32_t i = 0; i < attributes.getLength(); ++i)
        if (SameText(attributes.getQName(i), kRecordNameAttribute)) classes_ = attributes.getValue(i) == kClassRecord;
      return;
    }
    if (depth_ == kRecordDepth) record_.Begin(depth_);
    else if (classes_ && depth_ == kItemDepth && localName == "Item") item_.Begin(depth_);
    current().StartElement(depth_, localName);
    current().Append(tag);
  }
  void characters(const std::string& chars) override {
    // Text between records is only the page's layout.
    if (depth_ >= kRecordDepth) current().Append(EscapeXml(chars, false), true);
  }
  void ignorableWhitespace(const std::string& chars) override { characters(chars); }
  void endElement(const std::string&, const std::string&, const std::string& qName) override {
    const std::int32_t depth = depth_--;
    if (depth == 1) return;
    BoundedRecord& owner = current(depth);
    owner.EndElement(depth);
    owner.Append("</" + qName + ">");
    if (&owner == &item_ && depth == kItemDepth) end(item_, true);
    else if (depth == kRecordDepth) end(record_, false);
  }
  // A page that is no document is its reader's to refuse.
  void fatalError(const ISAXLocator&, const std::string&, std::int32_t) override { wellFormed = false; }

 private:
  // The record an event belongs to: the open item, from inside it too, else the record under Root.
  BoundedRecord& current(std::int32_t depth = 0) {
    return item_.Open() && (depth == 0 || depth >= kItemDepth) ? item_ : record_;
  }
  void end(BoundedRecord& record, bool item) {
    const std::int32_t ordinal = record.Ordinal();
    if (record.Overflowed()) refused.push_back(Refusal{item, ordinal, record.Identification()});
    record.Take();
  }

  bool classes_ = false;
  std::int32_t depth_ = 0;
  std::string declarations_;
  BoundedRecord record_;
  BoundedRecord item_;
};

// How much shorter the page's text gets where the span is left out (WithoutSpans keeps its line breaks).
std::size_t narrowing(std::string_view page, const std::pair<std::size_t, std::size_t>& span) {
  const std::string_view text = page.substr(span.first, span.second - span.first);
  return text.size() - static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
}

}  // namespace

BoundedPage BoundPage(std::string_view page) {
  // A page within the bound holds no record past it, unless the entities it declares make its text longer.
  const bool mayGrow = page.find("<!ENTITY") != std::string_view::npos;
  if (page.size() <= BoundedRecord::kTextLimit && !mayGrow) return {};
  auto reader = std::make_shared<PageReader>();
  SAXXMLReader sax;
  sax.putContentHandler(reader);
  sax.putErrorHandler(reader);
  sax.parseText(page);
  if (!reader->wellFormed || reader->refused.empty()) return {};
  // The records are left out where they stand in the caller's text, so that the lines of the others
  // stay as the caller knows them.
  BoundedPage bounded;
  bounded.page = FindPageRecords(page);
  const PageRecords& found = bounded.page;
  if (!found.found) return {};
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const PageReader::Refusal& refusal : reader->refused) {
    const std::vector<PageRecord>& among = refusal.item ? found.items : found.records;
    const auto at = static_cast<std::size_t>(refusal.ordinal - 1);
    if (at >= among.size()) return {};
    spans.emplace_back(among[at].begin, among[at].end);
    bounded.refused.push_back(
        BoundedPage::Refusal{refusal.identification, refusal.item, refusal.item ? 0 : among[at].items, among[at].begin});
  }
  // A class's items refused on their own do not go with it a second time.
  for (std::size_t k = 0; k < spans.size(); ++k)
    for (std::size_t i = 0; i < spans.size(); ++i)
      if (bounded.refused[i].item && !bounded.refused[k].item && spans[i].first > spans[k].first &&
          spans[i].second < spans[k].second)
        --bounded.refused[k].items;
  // A class past the bound goes with its items, which may have been refused before it.
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<std::size_t, std::size_t>> apart;
  for (const auto& span : spans)
    if (apart.empty() || span.first >= apart.back().second) apart.push_back(span);
  bounded.text = WithoutSpans(page, apart);
  // The records that stay, where they stand in that text, named by their places in the page.
  bounded.records.found = true;
  bounded.records.element = found.element;
  for (const PageRecord& record : found.records) {
    std::size_t before = 0, inside = 0;
    bool left = false;
    for (const auto& span : apart) {
      left = left || (span.first == record.begin && span.second == record.end);
      if (span.second <= record.begin) before += narrowing(page, span);
      else if (span.first > record.begin && span.second < record.end) inside += narrowing(page, span);
    }
    if (!left)
      bounded.records.records.push_back(
          PageRecord{record.begin - before, record.end - before - inside, record.origin, record.name});
  }
  return bounded;
}

}  // namespace quillane
