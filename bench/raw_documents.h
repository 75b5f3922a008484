// The raw road's documents: a plain string writer that escapes what XML requires and writes the markup
// exactly as the engine does, and a libxml2 SAX pass that gathers the texts of each record of a page.
// Both are the cheapest plain code that does the job: no tree is built on either side and nothing is
// checked against a schema.
#pragma once

#include <libxml/parser.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

class Stmt;

// A document of records: `<?xml version="1.0"?><Root VelmoraNameSpace="...">`, one element per record,
// texts with "<", ">", "&" and CR escaped, an empty text as `<Name/>`, nothing after `</Root>`: the
// engine's own form, so that the two roads' pages can be compared byte for byte.
class Writer {
 public:
  explicit Writer(const char* recordName) {
    out_ = "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"";
    out_ += recordName;
    out_ += "\">";
  }
  // An element with children; every start gets an end.
  void start(const char* name) {
    out_ += '<';
    out_ += name;
    out_ += '>';
    open_.push_back(name);
  }
  void end() {
    out_ += "</";
    out_ += open_.back();
    out_ += '>';
    open_.pop_back();
  }
  void value(const char* name, std::string_view text) {
    out_ += '<';
    out_ += name;
    if (text.empty()) {
      out_ += "/>";
      return;
    }
    out_ += '>';
    escaped(text);
    out_ += "</";
    out_ += name;
    out_ += '>';
  }
  // The record that lookup (a statement taking the identifier as ?1 and giving number, name and UUID)
  // finds by id, as a link element. A linked record is read once per document and serves every record
  // of it that names it, as the engine reuses within one export call what it read.
  void link(const char* name, Stmt& lookup, std::int64_t id);
  std::string finish() {
    out_ += "</Root>";
    return std::move(out_);
  }

 private:
  struct Linked {
    bool found = false;
    std::string number, name, uuid;
  };
  // The runs between the characters that need escaping are appended whole.
  void escaped(std::string_view text) {
    while (!text.empty()) {
      std::size_t k = text.find_first_of("<>&\r");
      out_.append(text.substr(0, k));
      if (k == std::string_view::npos) return;
      out_ += text[k] == '<' ? "&lt;" : text[k] == '>' ? "&gt;" : text[k] == '&' ? "&amp;" : "&#13;";
      text.remove_prefix(k + 1);
    }
  }
  std::string out_;
  std::vector<const char*> open_;
  std::map<std::pair<const Stmt*, std::int64_t>, Linked> links_;
};

// One record of a page as the SAX pass gathers it: each child element with its text, and the children of
// a nested one (the parent, a link, a bar code) with theirs, in document order. The record's storage is
// kept from one record to the next, so a page's records reuse what the first one allocated.
class RawRecord {
 public:
  struct Element {
    std::string name, text;
    std::vector<std::pair<std::string, std::string>> children;
    std::size_t childCount = 0;
    // The text of the child with the name, empty when there is none.
    std::string_view child(std::string_view childName) const {
      for (std::size_t k = 0; k < childCount; ++k)
        if (children[k].first == childName) return children[k].second;
      return {};
    }
  };

  // The first child element with the name, or nullptr. The search starts after the element found last,
  // since a record's elements are asked for much in the order they come.
  const Element* find(std::string_view name) const {
    for (std::size_t n = 0; n < count_; ++n) {
      const std::size_t k = (next_ + n) % count_;
      if (elements_[k].name == name) {
        next_ = k + 1;
        return &elements_[k];
      }
    }
    return nullptr;
  }
  std::string_view text(std::string_view name) const {
    const Element* e = find(name);
    return e ? std::string_view(e->text) : std::string_view();
  }
  // Each child element with the name, in order (a record's bar codes).
  template <class Each>
  void each(std::string_view name, Each&& f) const {
    for (std::size_t k = 0; k < count_; ++k)
      if (elements_[k].name == name) f(elements_[k]);
  }

 private:
  friend class RawPageReader;
  std::vector<Element> elements_;
  std::size_t count_ = 0;
  mutable std::size_t next_ = 0;
};

// Reads a page, or a file of records, with libxml2's SAX parser and hands each record to onRecord as soon
// as its end tag is read. An exception from onRecord stops the parser and is thrown again by read.
class RawPageReader {
 public:
  explicit RawPageReader(std::function<void(const RawRecord&)> onRecord) : onRecord_(std::move(onRecord)) {
    handler_.initialized = XML_SAX2_MAGIC;
    handler_.startElementNs = [](void* self, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                                 int, int, const xmlChar**) { static_cast<RawPageReader*>(self)->start(name); };
    handler_.endElementNs = [](void* self, const xmlChar*, const xmlChar*, const xmlChar*) {
      static_cast<RawPageReader*>(self)->end();
    };
    handler_.characters = [](void* self, const xmlChar* text, int length) {
      if (std::string* into = static_cast<RawPageReader*>(self)->text_)
        into->append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    };
  }

  void read(const std::string& page) {
    parse([&](xmlParserCtxt* context) { return xmlParseChunk(context, page.data(), static_cast<int>(page.size()), 1); });
  }
  // The file in chunks, so that memory stays flat whatever its size; its encoding is told by its start.
  void readFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw std::runtime_error("raw import: cannot open " + path);
    std::vector<char> chunk(1 << 16);
    parse([&](xmlParserCtxt* context) {
      int rc = 0;
      for (std::size_t n; rc == 0 && (n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0;)
        rc = xmlParseChunk(context, chunk.data(), static_cast<int>(n), 0);
      return rc != 0 ? rc : xmlParseChunk(context, nullptr, 0, 1);
    });
  }

 private:
  // Depth 1 is Root, 2 a record, 3 an element of the record, 4 a child of a nested element.
  void start(const xmlChar* name) {
    const char* text = reinterpret_cast<const char*>(name);
    text_ = nullptr;
    switch (++depth_) {
      case 2:
        record_.count_ = record_.next_ = 0;
        break;
      case 3: {
        if (record_.count_ == record_.elements_.size()) record_.elements_.emplace_back();
        RawRecord::Element& e = record_.elements_[record_.count_++];
        e.name = text;
        e.text.clear();
        e.childCount = 0;
        text_ = &e.text;
        break;
      }
      case 4: {
        RawRecord::Element& e = record_.elements_[record_.count_ - 1];
        if (e.childCount == e.children.size()) e.children.emplace_back();
        auto& [childName, childText] = e.children[e.childCount++];
        childName = text;
        childText.clear();
        text_ = &childText;
        break;
      }
    }
  }
  template <class Feed>
  void parse(Feed&& feed) {
    xmlParserCtxt* context = xmlCreatePushParserCtxt(&handler_, this, nullptr, 0, nullptr);
    if (!context) throw std::bad_alloc();
    context_ = context;
    depth_ = 0;
    const int rc = feed(context);
    const bool wellFormed = context->wellFormed;
    xmlFreeParserCtxt(context);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (rc != 0 || !wellFormed) throw std::runtime_error("raw import: not a document");
  }
  void end() {
    text_ = nullptr;
    if (depth_-- != 2 || failure_) return;
    try {
      onRecord_(record_);
    } catch (...) {
      failure_ = std::current_exception();
      xmlStopParser(context_);
    }
  }

  std::function<void(const RawRecord&)> onRecord_;
  xmlSAXHandler handler_{};
  xmlParserCtxt* context_ = nullptr;
  int depth_ = 0;
  std::string* text_ = nullptr;  // where the characters go: the text of the element open at depth 3 or 4
  RawRecord record_;
  std::exception_ptr failure_;
};

}  // namespace bench
