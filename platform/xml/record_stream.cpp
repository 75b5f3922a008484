#include "platform/xml/record_stream.h"

#include <climits>
#include <memory>
#include <vector>
#include <utility>

#include <libxml/parserInternals.h>

#include "platform/xml/libxml_support.h"
#include "platform/xml/record_values.h"

namespace quillane::xml_detail {

namespace {

// Whether libxml2 may build from the text what the stream does not take on: a namespace (only a
// declaration or the predefined "xml" prefix puts one there), a DTD, a comment or a CDATA section.
bool mayHoldMore(std::string_view text) {
  for (std::string_view sign : {"xmlns", "xml:"})
    if (text.find(sign) != std::string_view::npos) return true;
  // "<!" is looked for by its '!', which few texts hold: a search for its '<' would stop at every tag.
  for (std::size_t at = text.find('!'); at != std::string_view::npos; at = text.find('!', at + 1))
    if (at > 0 && text[at - 1] == '<') return true;
  return false;
}

// What an open element of the document is to the records, as the tree road reads it.
struct Open {
  enum class Kind {
    Root,     // the document element: its record elements are read
    Skipped,  // under the root but no record, or inside one: nothing of it is read
    Record,   // a record, or a nested record
    Value,    // a value: its text, with the text of any element inside it
    Inside,   // an element inside a value
    Pending,  // of no known form: a record once an element comes inside it, else a value
  };
  explicit Open(Kind k, const ElementShape* s = nullptr, const xmlChar* n = nullptr) : kind(k), shape(s), name(n) {}

  Kind kind;
  const ElementShape* shape;
  const xmlChar* name;  // the element's name, which becomes its key
  std::shared_ptr<TrzRecord> record;
  int layout = -1;            // a record of a shape: its layout in the builder
  unsigned layoutVersion = 0;  // the layout's version when the record opened
  std::size_t keyedFrom = 0;  // a record: where its children begin among the builder's keyed children
  bool inStep = true;         // a record: its children so far came as the last record's of its shape did
  bool newKey = false;        // a child: its key is surely not yet in its record
};

class Builder {
 public:
  Builder(TrzRecords& vect, const ElementShape* recordShape, std::string_view typeName)
      : vect_(vect), recordShape_(recordShape), typeName_(typeName) {}

  void start(const xmlChar* name, bool prefixed) {
    if (prefixed) aborted_ = true;  // namespaces are the tree road's
    if (open_.empty()) return open(Open::Kind::Root);
    Open& parent = open_.back();
    switch (parent.kind) {
      case Open::Kind::Root:
        if (typeName_ != Chars(name)) return open(Open::Kind::Skipped);
        element(name, recordShape_);
        return;
      case Open::Kind::Skipped: return open(Open::Kind::Skipped);
      case Open::Kind::Value:
      case Open::Kind::Inside: return open(Open::Kind::Inside);
      case Open::Kind::Pending:
        parent.kind = Open::Kind::Record;
        parent.record = std::make_shared<TrzRecord>();
        parent.keyedFrom = keyed_.size();
        [[fallthrough]];
      case Open::Kind::Record: {
        bool newKey = false;
        const ElementShape* shape = childShape(parent, name, newKey);
        element(name, shape).newKey = newKey;
        return;
      }
    }
  }

  void text(const char* chars, int length) {
    if (gathersText()) text_.append(chars, static_cast<std::size_t>(length));
  }

  void end() {
    if (open_.empty()) return;
    Open& done = open_.back();
    if (open_.size() > 1 && done.kind != Open::Kind::Skipped && done.kind != Open::Kind::Inside)
      take(done, open_[open_.size() - 2]);
    open_.pop_back();
  }

  bool aborted() const { return aborted_; }

 private:
  void open(Open::Kind kind) { open_.emplace_back(kind); }

  Open& element(const xmlChar* name, const ElementShape* shape) {
    const ElementShape::Form form = shape ? shape->form : ElementShape::Form::Unknown;
    Open& open = open_.emplace_back(form == ElementShape::Form::Record  ? Open::Kind::Record
                                    : form == ElementShape::Form::Value ? Open::Kind::Value
                                                                        : Open::Kind::Pending,
                                    shape, name);
    if (open.kind != Open::Kind::Record) {
      // Text goes to the innermost element open that is no record, leaving out elements inside a value:
      // one such element gathers at a time, from its start on.
      text_.clear();
      return open;
    }
    open.layout = layoutOf(shape);
    const Layout& layout = layouts_[static_cast<std::size_t>(open.layout)];
    open.layoutVersion = layout.version;
    open.keyedFrom = keyed_.size();
    open.record = std::make_shared<TrzRecord>();
    // Room for as many keys as the last record of its shape got: a record that outgrows its room moves
    // every key it holds.
    open.record->Reserve(layout.children.size());
    return open;
  }

  // A finished element as its value in the element around it.
  void take(Open& done, Open& parent) {
    if (done.kind == Open::Kind::Record) {
      if (done.layout >= 0) keepLayout(done);
      keyed_.resize(done.keyedFrom);
    }
    Variant value = done.kind == Open::Kind::Record
                        ? Variant(std::move(done.record))
                        : ValueOfText(text_, done.shape ? done.shape->valueKind : ValueKind::Text);
    if (parent.kind == Open::Kind::Root) return vect_.Add(std::move(value));
    TrzRecord& record = *parent.record;
    const std::int32_t keys = record.Count();
    AddChild(record, Chars(done.name), std::move(value), done.shape, done.newKey);
    if (record.Count() > keys) keyed_.emplace_back(done.name, done.shape);
  }

  // What the last record of a shape got, child by child: the name and shape of each child that gave it
  // a new key. A page's records are alike, so the children of the next one are looked for in the same
  // order: while they come so, each child's shape is the one found then, and its key is new to the
  // record, since the last record's keys differ from one another. Neither the shape's table nor the
  // record's keys are searched then. A record may hold one of its own shape: what that one leaves
  // replaces the layout (its version counts the replacements), and the record around it reads on
  // without it.
  //
  // Names are told apart by their address: libxml2 hands out each element name from the parser's
  // dictionary, which holds every name once for as long as the parse lasts (its own tree builder keeps
  // them as the nodes' names for that reason).
  struct Layout {
    const ElementShape* shape;
    std::vector<std::pair<const xmlChar*, const ElementShape*>> children;
    unsigned version = 0;
  };

  int layoutOf(const ElementShape* shape) {
    for (std::size_t k = 0; k < layouts_.size(); ++k)
      if (layouts_[k].shape == shape) return static_cast<int>(k);
    layouts_.push_back(Layout{shape, {}});
    return static_cast<int>(layouts_.size() - 1);
  }

  const ElementShape* childShape(Open& parent, const xmlChar* name, bool& newKey) {
    if (parent.layout >= 0 && parent.inStep) {
      const Layout& layout = layouts_[static_cast<std::size_t>(parent.layout)];
      const auto at = static_cast<std::size_t>(parent.record->Count());
      if (layout.version == parent.layoutVersion && at < layout.children.size() && layout.children[at].first == name) {
        newKey = true;
        return layout.children[at].second;
      }
      parent.inStep = false;
    }
    return parent.shape ? parent.shape->Child(Chars(name)) : nullptr;
  }

  // A record read whole: its children become its shape's layout, unless they came as the layout has them.
  void keepLayout(const Open& record) {
    Layout& layout = layouts_[static_cast<std::size_t>(record.layout)];
    const auto first = keyed_.begin() + static_cast<std::ptrdiff_t>(record.keyedFrom);
    if (record.inStep && layout.version == record.layoutVersion &&
        static_cast<std::size_t>(keyed_.end() - first) == layout.children.size())
      return;
    layout.children.assign(first, keyed_.end());
    ++layout.version;
  }

  // Whether text now belongs to an element's value: the open value's, also from inside it.
  bool gathersText() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->kind == Open::Kind::Inside) continue;
      return it->kind == Open::Kind::Value || it->kind == Open::Kind::Pending;
    }
    return false;
  }

  TrzRecords& vect_;
  const ElementShape* recordShape_;
  std::string_view typeName_;
  std::vector<Open> open_;
  std::string text_;  // the text of the element that gathers it
  // The children of the records open that gave them a new key, each record's after those of the
  // records around it.
  std::vector<std::pair<const xmlChar*, const ElementShape*>> keyed_;
  std::vector<Layout> layouts_;
  bool aborted_ = false;
};

Builder& builderOf(void* ctx) { return *static_cast<Builder*>(ctx); }

void onStart(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar*, int, const xmlChar**, int,
             int, const xmlChar**) {
  builderOf(ctx).start(localname, prefix != nullptr);
}
void onEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { builderOf(ctx).end(); }
void onText(void* ctx, const xmlChar* chars, int length) { builderOf(ctx).text(Chars(chars), length); }


}  // namespace

bool ReadPlainDocument(TrzRecords& vect, std::string_view text, const RecordSchema& schema,
                       const ElementShape* recordShape, std::string_view typeName) {
  // The first byte keeps libxml2 from taking the text for another encoding than UTF-8, as the tree road
  // reads every text (ParseText).
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX) || mayHoldMore(text) ||
      text.find('\0') != std::string_view::npos || !(text[0] == '<' || text[0] == ' ' || text[0] == '\t' ||
                                                      text[0] == '\r' || text[0] == '\n'))
    return false;
  LibxmlErrors errors;
  SchemaValidCtxtPtr validator(xmlSchemaNewValidCtxt(schema.Compiled()));
  ParserCtxtPtr parser(xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())));
  if (!validator || !parser) return false;
  xmlCtxtUseOptions(parser.get(), kParseOptions | XML_PARSE_IGNORE_ENC);

  TrzRecords records;
  Builder builder(records, recordShape, typeName);
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = onStart;
  handler.endElementNs = onEnd;
  handler.characters = onText;
  handler.ignorableWhitespace = onText;
  xmlSAXHandler* sax = &handler;
  void* user = &builder;
  xmlSchemaSAXPlugStruct* plug = xmlSchemaSAXPlug(validator.get(), &sax, &user);
  if (!plug) return false;
  xmlSAXHandler* ownHandler = parser->sax;  // freed with the parser
  parser->sax = sax;
  parser->userData = user;
  xmlParseDocument(parser.get());
  const bool valid = xmlSchemaIsValid(validator.get()) == 1;
  xmlSchemaSAXUnplug(plug);
  parser->sax = ownHandler;
  if (!parser->wellFormed || !errors.empty() || builder.aborted() || !valid) return false;
  for (std::int32_t k = 1; k <= records.Count(); ++k) vect.Add(records.Item(k));
  return true;
}

}  // namespace quillane::xml_detail
