#include "platform/xml/TrzWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/factory.h"
#include "platform/xml/component_text.h"
#include "platform/xml/TrzRecord.h"
#include "platform/xml/libxml_support.h"
#include "platform/xml/object_support.h"
#include "platform/xml/record_schema.h"
#include "platform/xml/record_values.h"
#include "platform/xml/schema_check.h"

namespace quillane {
namespace {

using xml_detail::ElementShape;
using xml_detail::XmlChars;

// Deeper nesting than any record format has: a record that contains itself.
constexpr std::size_t kMaxDepth = 64;

// Data that no document can carry; the message says where it is ("record 2, key Parent/Number").
struct Unwritable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string codePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Where the builder puts the document: elements of a DOM tree, or markup text.
class DomOut {
 public:
  static constexpr bool kRepeats = false;  // see TextOut

  explicit DomOut(xmlNode* root) : open_{root} {}
  void start(const std::string& name) { open_.push_back(newElement(open_.back(), name, nullptr)); }
  void leaf(const std::string& name, std::string_view text) {
    const std::string content(text);
    newElement(open_.back(), name, text.empty() ? nullptr : &content);
  }
  void end() { open_.pop_back(); }

 private:
  static xmlNode* newElement(xmlNode* parent, const std::string& name, const std::string* text) {
    xmlNode* node = xmlNewTextChild(parent, nullptr, XmlChars(name), text ? XmlChars(*text) : nullptr);
    if (!node) throw std::bad_alloc();
    return node;
  }
  std::vector<xmlNode*> open_;
};

// The markup exactly as libxml2 serialises the DOM of the same data (UTF-8 text, "<", ">", "&" and CR
// escaped, an element without content as "<Name/>"), without building the DOM; each element is shown to
// the schema's check, when there is one, as it is written.
//
// The markup follows what out holds. While it is written, out is kept longer than what was written: each
// element asks once for room enough for all of it and is then copied in piece by piece without asking
// again; finish() cuts out to the markup.
class TextOut {
 public:
  TextOut(std::string& out, xml_detail::DocumentCheck* check) : out_(out), used_(out.size()), check_(check) {
    out_.resize(out_.capacity());
  }
  // An attribute's value is written as it is: the one the document has is a checked XML name.
  // The names outlive the writing: they are the records' keys, the type name and literals.
  void start(std::string_view name, std::string_view attribute = {}, std::string_view value = {}) {
    if (check_) check_->Start(name, attribute);
    char* at = room(name.size() + attribute.size() + value.size() + 6);
    at = closeStartTag(at);
    *at++ = '<';
    at = copy(at, name);
    if (!attribute.empty()) {
      *at++ = ' ';
      at = copy(at, attribute);
      at = copy(at, "=\"");
      at = copy(at, value);
      *at++ = '"';
    }
    done(at);
    open_.push_back(name);
    startTagOpen_ = true;
  }
  void leaf(std::string_view name, std::string_view text) {
    if (check_) check_->Leaf(name, text);
    char* at = room(2 * name.size() + kLongestEscape * text.size() + 6);
    at = closeStartTag(at);
    *at++ = '<';
    at = copy(at, name);
    if (text.empty()) {
      at = copy(at, "/>");
    } else {
      *at++ = '>';
      at = escaped(at, text);
      at = copy(at, "</");
      at = copy(at, name);
      *at++ = '>';
    }
    done(at);
  }
  void end() {
    if (check_) check_->End();
    close();
  }

  // An element's content can be written again where it stands once more: from the mark taken right after
  // its start to the mark taken before its end, the markup of its children (an open start tag's ">"
  // with them) or nothing.
  static constexpr bool kRepeats = true;
  std::size_t mark() const { return used_; }
  // The check's model of the element just started (DocumentCheck::OpenModel); null without a check.
  const void* openModel() const { return check_ ? check_->OpenModel() : nullptr; }
  // Writes the content found between two marks again as the content of the element just started, and
  // ends that element; the check takes it as accepted, as it was the time before (the caller asks that of
  // the same content under the same model only).
  void repeatContentAndEnd(std::size_t from, std::size_t to) {
    const std::size_t length = to - from;
    char* at = room(length);  // before the copy's source is taken: room may move the markup
    std::memcpy(at, out_.data() + from, length);
    if (length != 0) startTagOpen_ = false;
    done(at + length);
    if (check_) check_->EndAccepted();
    close();
  }
  void finish() { out_.resize(used_); }

 private:
  static constexpr std::size_t kLongestEscape = 5;  // "&amp;", "&#13;"

  void close() {
    char* at = room(open_.back().size() + 3);
    if (startTagOpen_) {
      at = copy(at, "/>");
      startTagOpen_ = false;
    } else {
      at = copy(at, "</");
      at = copy(at, open_.back());
      *at++ = '>';
    }
    done(at);
    open_.pop_back();
  }

  // Where the next piece goes, with at least size bytes of room from there.
  char* room(std::size_t size) {
    if (out_.size() - used_ < size) out_.resize(std::max(2 * out_.size(), used_ + size));
    return out_.data() + used_;
  }
  void done(const char* at) { used_ = static_cast<std::size_t>(at - out_.data()); }
  static char* copy(char* at, std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    return at + piece.size();
  }
  char* closeStartTag(char* at) {
    if (startTagOpen_) *at++ = '>';
    startTagOpen_ = false;
    return at;
  }
  // The runs between the characters that need escaping are copied whole.
  static char* escaped(char* at, std::string_view text) {
    static constexpr auto kEscaped = [] {
      std::array<bool, 256> table{};
      for (unsigned char c : {'<', '>', '&', '\r'}) table[c] = true;
      return table;
    }();
    while (!text.empty()) {
      std::size_t k = 0;
      while (k < text.size() && !kEscaped[static_cast<unsigned char>(text[k])]) ++k;
      at = copy(at, text.substr(0, k));
      if (k == text.size()) break;
      switch (text[k]) {
        case '<': at = copy(at, "&lt;"); break;
        case '>': at = copy(at, "&gt;"); break;
        case '&': at = copy(at, "&amp;"); break;
        default: at = copy(at, "&#13;");
      }
      text.remove_prefix(k + 1);
    }
    return at;
  }

  std::string& out_;
  std::size_t used_;  // how much of out_ holds what was written
  xml_detail::DocumentCheck* check_;
  std::vector<std::string_view> open_;
  bool startTagOpen_ = false;
};

// Whether a key can be an element's name. Asked of every key of every record: the names of ASCII
// letters, digits, "_", "-" and "." that the records carry are told apart here; libxml2 judges the rest.
bool isElementName(const std::string& key) {
  auto plain = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  bool ascii = !key.empty() && plain(key[0]);
  for (std::size_t k = 1; ascii && k < key.size(); ++k)
    ascii = plain(key[k]) || (key[k] >= '0' && key[k] <= '9') || key[k] == '-' || key[k] == '.';
  return ascii || xmlValidateNCName(XmlChars(key), 0) == 0;
}

// Walks the records, checking what no document can carry, and writes their elements to Out. Where an
// entry lies ("record 2, key Parent/Number") is put into words only for a message.
template <class Out>
class DocumentBuilder {
 public:
  explicit DocumentBuilder(Out& out) : out_(out) {}

  void writeRecordEntry(int position, const std::string& name, const Variant& value, const ElementShape* shape) {
    position_ = position;
    writeEntry(name, value, shape);
  }

 private:
  void writeEntry(const std::string& name, const Variant& value, const ElementShape* shape) {
    if (value.isNull()) return;
    if (const ObjectRef* object = value.tryAs<ObjectRef>()) {
      if (!*object) return;
      const TrzRecord* record = xml_detail::ObjectIn<TrzRecord>(&value);
      if (!record) {
        throw Unwritable(where() + " holds " + (xml_detail::ObjectIn<TrzRecords>(&value)
                                                    ? std::string("a vector inside a vector")
                                                    : "an object of class " + (*object)->className()) +
                         ", which has no XML form.");
      }
      if (keys_.size() >= kMaxDepth) throw Unwritable(where() + " nests records more than 64 levels deep.");
      ++recordsStarted_;
      out_.start(name);
      if constexpr (Out::kRepeats) {
        // Only a record that something else holds as well can stand in the document again.
        if (object->use_count() > 1) return writeShared(*record, shape);
      }
      writeRecord(*record, shape);
      out_.end();
      return;
    }
    // A text goes out as it is stored; only the other values are put into words.
    std::string converted;
    const std::string* stored = value.tryAs<std::string>();
    if (!stored) converted = xml_detail::TextOfValue(value, shape ? shape->valueKind : xml_detail::ValueKind::Text);
    const std::string_view text = stored ? std::string_view(*stored) : std::string_view(converted);
    if (char32_t bad = xml_detail::FirstNonXmlChar(text)) {
      throw Unwritable(where() + (bad == xml_detail::kNotUtf8 ? std::string(" is no valid UTF-8 text.")
                                                              : " holds the character " + codePoint(bad) +
                                                                    ", which XML cannot carry."));
    }
    out_.leaf(name, text);
  }

  void writeRecord(const TrzRecord& record, const ElementShape* shape) {
    std::vector<ResolvedKey>& resolved = resolved_[shape ? shape->content : nullptr];
    std::size_t place = 0;
    for (const auto& [key, value] : record.Entries()) {
      keys_.push_back(&key);
      const ElementShape* childShape = resolve(resolved, place++, key, shape);
      if (const TrzRecords* vector = xml_detail::ObjectIn<TrzRecords>(&value)) {
        for (const Variant& entry : *vector) writeEntry(key, entry, childShape);
      } else {
        writeEntry(key, value, childShape);
      }
      keys_.pop_back();
    }
  }

  // A record that many records name (a link, a parent) is written in full the first time; where it
  // stands again under the same shape and the same model of the check, its content is copied from there.
  // A check that refused something refuses for good, so content it refused is never taken up under a
  // model again. Only a record without nested records is kept so, since the depth at which it stands
  // again could make a nested one too deep. The document's records stay alive and unchanged while it
  // is written, so a record's address names it throughout.
  struct Repeat {
    const TrzRecord* record;
    const ElementShape* shape;
    const void* model;
    bool operator==(const Repeat&) const = default;
  };
  struct RepeatHash {
    std::size_t operator()(const Repeat& r) const {
      const std::hash<const void*> hash;
      return hash(r.record) ^ hash(r.shape) * 31 ^ hash(r.model) * 961;
    }
  };
  struct Content {
    std::size_t from, to;  // marks of the markup
  };

  void writeShared(const TrzRecord& record, const ElementShape* shape) {
    const Repeat repeat{&record, shape, out_.openModel()};
    if (auto known = written_.find(repeat); known != written_.end())
      return out_.repeatContentAndEnd(known->second.from, known->second.to);
    const std::size_t recordsBefore = recordsStarted_;
    const std::size_t from = out_.mark();
    writeRecord(record, shape);
    const Content content{from, out_.mark()};
    out_.end();
    if (recordsStarted_ == recordsBefore) written_.emplace(repeat, content);
  }

  // A key as the record before it of the same content model had it in this place is resolved as that
  // one was: the records of a document carry the same keys in the same order, so each key is checked
  // and looked up in the schema once, and compared after that.
  struct ResolvedKey {
    std::string key;
    const ElementShape* shape;
  };
  const ElementShape* resolve(std::vector<ResolvedKey>& resolved, std::size_t place, const std::string& key,
                              const ElementShape* shape) {
    if (place < resolved.size() && resolved[place].key == key) return resolved[place].shape;
    if (!isElementName(key)) throw Unwritable(where() + ": the key is no valid XML element name.");
    const ElementShape* childShape = shape ? shape->Child(key) : nullptr;
    if (place >= resolved.size()) resolved.resize(place + 1);
    resolved[place] = {key, childShape};
    return childShape;
  }

  std::string where() const {
    std::string text = "record " + std::to_string(position_);
    for (std::size_t k = 0; k < keys_.size(); ++k) text += (k == 0 ? ", key " : "/") + *keys_[k];
    return text;
  }

  Out& out_;
  int position_ = 0;
  std::vector<const std::string*> keys_;  // the keys from the record down to the entry being written
  std::unordered_map<const xml_detail::ComplexShape*, std::vector<ResolvedKey>> resolved_;
  std::size_t recordsStarted_ = 0;
  std::unordered_map<Repeat, Content, RepeatHash> written_;
};

// Every record of the vector written to out, or the reason why the data has no XML form.
template <class Out>
std::string writeRecords(Out& out, const TrzRecords& vect, const ElementShape* recordShape, const std::string& strTypeName) {
  DocumentBuilder<Out> builder(out);
  int position = 0;
  try {
    for (const Variant& entry : vect) builder.writeRecordEntry(++position, strTypeName, entry, recordShape);
  } catch (const Unwritable& e) {
    return std::string("The data cannot be written as XML: ") + e.what();
  }
  return {};
}

void setNamespace(xmlNode* element, xmlNs* ns) {
  element->ns = ns;
  for (xmlNode* c = element->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) setNamespace(c, ns);
}

// The document built as a DOM: validated there, so that a refusal names the element it is about, and
// given the item-class namespace, which the schemas do not declare.
std::string domDocument(const TrzRecords& vect, std::string& strXML, xml_detail::RecordSchema& schema,
                        const std::string& strXSD, const ElementShape* recordShape, const std::string& strTypeName) {
  xml_detail::DocPtr doc(xmlNewDoc(XmlChars("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, XmlChars("Root"), nullptr);
  if (!doc || !root) throw std::bad_alloc();
  xmlDocSetRootElement(doc.get(), root);
  xmlNewProp(root, XmlChars("VelmoraNameSpace"), XmlChars(strTypeName));
  DomOut out(root);
  std::string error = writeRecords(out, vect, recordShape, strTypeName);
  if (!error.empty()) return error;
  if (!schema.Validate(doc.get(), error))
    return ComponentText("数据不符合架构") + " " + SchemaName(strXSD) + ": " + error;

  if (strTypeName == "ItemClass") {
    std::string href(kItemClassNamespace);
    for (xmlNode* c = root->children; c; c = c->next) setNamespace(c, xmlNewNs(c, XmlChars(href), nullptr));
  }
  // Declared so that the serialiser writes the text as UTF-8 rather than as character references.
  doc->encoding = xmlStrdup(XmlChars("UTF-8"));
  strXML = "<?xml version=\"1.0\"?>" + xml_detail::SerializeNode(root);
  return {};
}

// The document of the vector, or the reason why there is none. The markup is written straight out and
// checked as it is written by the compiled schema; a document the check does not accept (or whose
// schema does not compile) is validated by libxml2 as a stream, and only one the schema refuses is built
// again as a DOM, for its message.
std::string writeDocument(const std::shared_ptr<TrzRecords>& vect, std::string& strXML, const std::string& strXSD,
                          const std::string& strTypeName) {
  if (!vect) return "There is no data vector to write.";
  std::string error;
  auto schema = xml_detail::RecordSchema::Load(strXSD, error);
  if (!schema) return error;
  const ElementShape* recordShape = schema->RecordElement(strTypeName);
  if (!recordShape) return "The schema file " + strXSD + " declares no element " + strTypeName + ".";
  if (xmlValidateNCName(XmlChars(strTypeName), 0) != 0)
    return "The type name \"" + strTypeName + "\" is no valid XML element name.";
  xml_detail::InitLibxml();
  if (strTypeName == "ItemClass") return domDocument(*vect, strXML, *schema, strXSD, recordShape, strTypeName);

  std::optional<xml_detail::DocumentCheck> check;
  if (const xml_detail::SchemaCheck* compiled = schema->Check()) check.emplace(*compiled);
  // Pages of one type come in runs of much the same size: room for the last one's text at once
  // spares growing the text again and again while it is written.
  thread_local std::size_t lastLength = 0;
  std::string text;
  text.reserve(lastLength + lastLength / 8);
  text = "<?xml version=\"1.0\"?>";
  TextOut out(text, check ? &*check : nullptr);
  out.start("Root", "VelmoraNameSpace", strTypeName);
  error = writeRecords(out, *vect, recordShape, strTypeName);
  if (!error.empty()) return error;
  out.end();
  out.finish();
  if (!(check && check->Accepted()) && !schema->ValidateText(text))
    return domDocument(*vect, strXML, *schema, strXSD, recordShape, strTypeName);
  lastLength = text.size();
  strXML = std::move(text);
  return {};
}

}  // namespace

bool TrzWriter::OutputXMLString(const std::shared_ptr<TrzRecords>& vect, std::string& strXML,
                                const std::string& strXSD, const std::string& strTypeName, std::string& strError) {
  strXML.clear();
  try {
    strError = writeDocument(vect, strXML, strXSD, strTypeName);
  } catch (const std::exception& e) {
    strError = std::string("The data cannot be written as XML: ") + e.what();
  }
  if (!strError.empty()) strXML.clear();
  return strError.empty();
}

const DispatchTable& TrzWriter::dispatchTable() const {
  static const DispatchTable table =
      DispatchBuilder<TrzWriter>().method("OutputXMLString", 1, &TrzWriter::OutputXMLString).build();
  return table;
}

QUILLANE_REGISTER_CLASS("XMLTRZ2.Write", TrzWriter)

}  // namespace quillane
