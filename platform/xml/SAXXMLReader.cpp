#include "platform/xml/SAXXMLReader.h"

#include <libxml/SAX2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "platform/automation/errors.h"
#include "platform/xml/libxml_support.h"
#include "platform/xml/sax_input.h"
#include "platform/xml/xml_markup.h"

namespace quillane {
namespace {

using xml_detail::Chars;

constexpr const char* kSaxSource = "MSXML2.SAXXMLReader.3.0";
constexpr std::int32_t kCannotOpen = static_cast<std::int32_t>(0x800C0005u);
constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::int64_t kKeptBehind = 2 * kChunkSize;

std::string text(const xmlChar* s) { return s ? Chars(s) : std::string(); }

std::string qualified(const xmlChar* prefix, const xmlChar* localName) {
  return prefix ? text(prefix) + ":" + text(localName) : text(localName);
}

// Without entity substitution (which would let a document pull in other files) the parser hands an
// ampersand inside an attribute value on as "&#38;"; every other reference is already resolved.
std::string attributeValue(const xmlChar* begin, const xmlChar* end) {
  std::string value(Chars(begin), static_cast<std::size_t>(end - begin));
  for (std::size_t at = value.find("&#38;"); at != std::string::npos; at = value.find("&#38;", at + 1))
    value.replace(at, 5, "&");
  return value;
}

class Attributes : public ISAXAttributes {
 public:
  struct Attribute {
    std::string uri, localName, qName, value;
  };
  std::vector<Attribute> list;

  std::int32_t getLength() const override { return static_cast<std::int32_t>(list.size()); }
  const std::string& getURI(std::int32_t i) const override { return at(i).uri; }
  const std::string& getLocalName(std::int32_t i) const override { return at(i).localName; }
  const std::string& getQName(std::int32_t i) const override { return at(i).qName; }
  const std::string& getValue(std::int32_t i) const override { return at(i).value; }

 private:
  const Attribute& at(std::int32_t i) const {
    if (i < 0 || i >= getLength()) throw vbError(VbError::InvalidProcedureCall, kSaxSource);
    return list[static_cast<std::size_t>(i)];
  }
};

class Locator : public ISAXLocator {
 public:
  xmlParserCtxt* ctxt = nullptr;
  // A parse that takes the document up again starts past the input's first lines and bytes, and reads
  // a start of its own (byteBase is where the input's byte 0 would lie for it).
  std::int32_t lineBase = 0;
  std::int64_t byteBase = 0;
  std::int32_t getLineNumber() const override { return ctxt ? lineBase + xmlSAX2GetLineNumber(ctxt) : 0; }
  std::int32_t getColumnNumber() const override { return ctxt ? xmlSAX2GetColumnNumber(ctxt) : 0; }
  std::int64_t getByteOffset() const override {
    const std::int64_t taken = ctxt ? bytesTaken(ctxt) : -1;
    return taken < 0 ? -1 : byteBase + taken;
  }

 private:
  // The input's bytes before the parser's place. With an encoder, those converted less what the text
  // not yet parsed takes in the input's encoding: libxml2's own count (xmlByteConsumed) writes that
  // text into a fixed buffer and miscounts when it does not fit.
  static std::int64_t bytesTaken(xmlParserCtxt* ctxt) {
    const xmlParserInput* in = ctxt->input;
    if (!in || !in->cur || !in->base) return -1;
    if (!in->buf || !in->buf->encoder) return static_cast<std::int64_t>(in->consumed) + (in->cur - in->base);
    const std::string_view pending(reinterpret_cast<const char*>(in->cur), static_cast<std::size_t>(in->end - in->cur));
    const std::optional<std::size_t> size = sax_detail::EncodedSize(in->buf->encoder->name ? in->buf->encoder->name : "", pending);
    return size ? static_cast<std::int64_t>(in->buf->rawconsumed) - static_cast<std::int64_t>(*size) : -1;
  }
};

// The state of one parse, which libxml2 hands back to every callback. A callback runs the handler inside
// a try block: libxml2 is C and must never be unwound through, so an exception is kept here, the parser
// is stopped, and the exception is rethrown once libxml2 has returned.
struct Parse {
  ISAXContentHandler* content = nullptr;
  ISAXErrorHandler* errors = nullptr;
  Locator locator;
  std::exception_ptr exception;
  bool fatal = false;
  xml_detail::LibxmlMessage firstFatal;
  // The element's start tag as reported, so that a parse that takes the document up again can open it.
  struct OpenElement {
    std::string qName;
    std::vector<std::pair<std::string, std::string>> namespaces;  // prefix, URI
    Attributes attributes;
  };
  std::vector<OpenElement> open;
  bool sawElement = false;
  bool emptyInput = false;
  bool ended = false;  // the parser reached the document's end

  // A fatal error of a handler that names resume points is told once the parser has returned.
  std::optional<std::vector<SAXResumePoint>> resumePoints;
  SAXBreak fault;
  std::string encoding;  // the parser's encoder at the fault; empty for UTF-8
  // A parse that takes the document up again starts with the start tags of the elements that stay
  // open, which the handler has had already.
  bool resumed = false;
  std::size_t replayed = 0;
  // The first parse's document, which holds the entities of the file's DTD for the later parses.
  xml_detail::DocPtr entities;

  bool active() const { return !exception && !fatal; }

  // libxml2 reports a fault of the input's first bytes (an encoding it has no converter for) while it
  // is still making the parser's context, before the reader holds it: then there is nothing to stop,
  // and the reader hands the parser nothing more.
  void stop() {
    if (locator.ctxt) xmlStopParser(locator.ctxt);
  }

  template <class F>
  void call(F&& f) {
    if (!active()) return;
    try {
      f();
    } catch (...) {
      exception = std::current_exception();
      stop();
    }
  }
};

Parse& state(void* ctx) { return *static_cast<Parse*>(ctx); }

void onStartDocument(void* ctx) {
  Parse& p = state(ctx);
  if (p.resumed) return;
  p.call([&] {
    if (p.content) {
      p.content->putDocumentLocator(p.locator);
      p.content->startDocument();
    }
  });
}

void onEndDocument(void* ctx) {
  Parse& p = state(ctx);
  p.ended = true;
  p.call([&] {
    if (p.content) p.content->endDocument();
  });
}

// Attributes that the file's DTD adds by default (libxml2 puts them last) are left out: a reader of the
// whole file does not see them either, and the file's records must read the same both ways.
void onStartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                    const xmlChar** attributes) {
  Parse& p = state(ctx);
  if (p.replayed > 0) {
    --p.replayed;
    return;
  }
  p.call([&] {
    p.sawElement = true;
    Parse::OpenElement& element = p.open.emplace_back(Parse::OpenElement{qualified(prefix, localName), {}, {}});
    for (int i = 0; i < namespaceCount; ++i) element.namespaces.emplace_back(text(namespaces[2 * i]), text(namespaces[2 * i + 1]));
    for (int i = 0; i < attributeCount - defaulted; ++i) {
      const xmlChar** a = attributes + 5 * i;
      element.attributes.list.push_back({text(a[2]), text(a[0]), qualified(a[1], a[0]), attributeValue(a[3], a[4])});
    }
    if (!p.content) return;
    for (const auto& [declaredPrefix, namespaceURI] : element.namespaces)
      p.content->startPrefixMapping(declaredPrefix, namespaceURI);
    p.content->startElement(text(uri), text(localName), element.qName, element.attributes);
  });
}

void onEndElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
  Parse& p = state(ctx);
  p.call([&] {
    std::vector<std::pair<std::string, std::string>> declared;
    if (!p.open.empty()) {
      declared = std::move(p.open.back().namespaces);
      p.open.pop_back();
    }
    if (!p.content) return;
    p.content->endElement(text(uri), text(localName), qualified(prefix, localName));
    for (const auto& [declaredPrefix, namespaceURI] : declared) p.content->endPrefixMapping(declaredPrefix);
  });
}

void onCharacters(void* ctx, const xmlChar* chars, int length) {
  Parse& p = state(ctx);
  p.call([&] {
    if (p.content) p.content->characters(std::string(Chars(chars), static_cast<std::size_t>(length)));
  });
}

void onProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
  Parse& p = state(ctx);
  p.call([&] {
    if (p.content) p.content->processingInstruction(text(target), text(data));
  });
}

void onReference(void* ctx, const xmlChar* name) {
  Parse& p = state(ctx);
  p.call([&] {
    if (p.content) p.content->skippedEntity(text(name));
  });
}

// A fatal error goes to the handler at once, or, when the handler names places to go on at, once the
// parser has returned. The parser stops either way.
void reportFatal(Parse& p, xml_detail::LibxmlMessage m, std::int64_t byte) {
  const std::string message = m.line > 0 ? "line " + std::to_string(m.line) + ": " + m.text : m.text;
  p.call([&] {
    if (p.errors) p.resumePoints = p.errors->resumePoints();
  });
  if (!p.resumePoints)
    p.call([&] {
      if (p.errors) p.errors->fatalError(p.locator, message, m.code);
    });
  if (p.fatal) return;
  p.fatal = true;
  p.firstFatal = m;
  p.firstFatal.text = message;
  // One line, as a line of the handler carries it ("... indicate encoding !\nBytes: ..." else).
  p.fault.text = m.text;
  std::replace(p.fault.text.begin(), p.fault.text.end(), '\n', ' ');
  p.fault.code = m.code;
  p.fault.line = m.line;
  p.fault.byte = byte;
  const xmlParserInput* in = p.locator.ctxt ? p.locator.ctxt->input : nullptr;
  p.encoding = in && in->buf && in->buf->encoder && in->buf->encoder->name ? in->buf->encoder->name : "";
  p.stop();
}

void onError(void* ctx, xmlError* error) {
  Parse& p = state(ctx);
  if (!error || !p.active()) return;
  xml_detail::LibxmlMessage m = xml_detail::ToMessage(*error);
  if (m.line > 0) m.line += p.locator.lineBase;
  // Fed in chunks, the parser only learns at the end that the data stopped, and then says "extra content"
  // whatever the case; say what really happened, as a parse of the whole file would.
  if (m.code == XML_ERR_DOCUMENT_END && !p.open.empty()) m.text = "Premature end of data in tag " + p.open.back().qName;
  else if (m.code == XML_ERR_DOCUMENT_END && !p.sawElement) m.text = "Document is empty";
  else if (m.code == XML_ERR_DOCUMENT_EMPTY && !p.emptyInput) m.text = "Start tag expected, '<' not found";
  if (m.fatal) return reportFatal(p, std::move(m), p.locator.getByteOffset());
  const std::string message = m.line > 0 ? "line " + std::to_string(m.line) + ": " + m.text : m.text;
  p.call([&] {
    if (!p.errors) return;
    if (error->level == XML_ERR_WARNING) p.errors->ignorableWarning(p.locator, message, m.code);
    else p.errors->error(p.locator, message, m.code);
  });
}

// The entities the file's own DTD declares are expanded wherever they are used, as a reader of the whole
// file expands them; without this lookup libxml2 finds none of them and reports each use as undeclared.
// An entity declared to live outside the file is never looked up (OwnEntity).
// A parse that takes the document up again finds them in the first parse's document.
xmlEntity* onGetEntity(void* ctx, const xmlChar* name) {
  Parse& p = state(ctx);
  if (xmlEntity* entity = xml_detail::OwnEntity(p.locator.ctxt, name)) return entity;
  xmlEntity* entity = p.entities ? xmlGetDocEntity(p.entities.get(), name) : nullptr;
  return entity && xml_detail::IsOwnEntity(entity->etype) ? entity : nullptr;
}

xmlSAXHandler makeHandler() {
  xmlSAXHandler h{};
  h.initialized = XML_SAX2_MAGIC;
  h.startDocument = onStartDocument;
  h.endDocument = onEndDocument;
  h.startElementNs = onStartElement;
  h.endElementNs = onEndElement;
  h.characters = onCharacters;
  h.cdataBlock = onCharacters;
  // Without a DTD no whitespace is ignorable; the libxml2 default reports it as characters too.
  h.ignorableWhitespace = onCharacters;
  h.processingInstruction = onProcessingInstruction;
  h.reference = onReference;
  h.getEntity = onGetEntity;
  h.serror = onError;
  return h;
}

}  // namespace

void SAXXMLReader::parseURL(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw AutomationError(kCannotOpen, kSaxSource, "The file " + path + " cannot be opened: " + std::strerror(errno));
  std::vector<char> chunk(kChunkSize);
  parseChunks(path, 0, [&file, &chunk, path] {
    file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (file.bad())
      throw AutomationError(kCannotOpen, kSaxSource, "The file " + path + " cannot be read: " + std::strerror(errno));
    return std::string_view(chunk.data(), static_cast<std::size_t>(file.gcount()));
  });
}

void SAXXMLReader::parseText(std::string_view text) {
  parseChunks("", XML_PARSE_IGNORE_ENC, [text]() mutable {
    std::string_view piece = text.substr(0, kChunkSize);
    text.remove_prefix(piece.size());
    return piece;
  });
}

namespace {

std::string hexBytes(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = "bytes:";
  for (unsigned char c : bytes) out += std::string(" 0x") + digits[c >> 4] + digits[c & 15];
  return out;
}

// One parser over the input from a byte on, after a start of its own (empty for the first parse),
// until the input ends or the parse stops.
void runParser(Parse& p, xmlSAXHandler& handler, const std::string& name, int options, sax_detail::ReaderInput& input,
               std::optional<sax_detail::Utf16Check>& utf16, const std::string& start, std::int64_t from) {
  std::string_view first = start.empty() ? input.from(from) : std::string_view(start);
  // The first bytes tell the parser the encoding (a byte-order mark, or the declaration's first bytes).
  const std::size_t head = std::min<std::size_t>(first.size(), 4);
  xml_detail::ParserCtxtPtr ctxt(xmlCreatePushParserCtxt(&handler, &p, first.data(), static_cast<int>(head),
                                          name.empty() ? nullptr : name.c_str()));
  if (!ctxt) throw std::bad_alloc();
  // The DTD's entities outlive this parser, for a parse that takes the document up again.
  struct KeepEntities {
    Parse& p;
    xmlParserCtxt* ctxt;
    ~KeepEntities() {
      if (p.entities || !ctxt->myDoc) return;
      p.entities.reset(ctxt->myDoc);
      ctxt->myDoc = nullptr;
    }
  } keepEntities{p, ctxt.get()};
  xmlCtxtUseOptions(ctxt.get(), options);
  p.locator.ctxt = ctxt.get();
  p.locator.byteBase = from - static_cast<std::int64_t>(start.size());
  std::int64_t fed = from + static_cast<std::int64_t>(start.empty() ? head : 0);
  if (!start.empty() && p.active()) xmlParseChunk(ctxt.get(), start.data() + head, static_cast<int>(start.size() - head), 0);

  // A unit the UTF-16 check refuses ends the parse as the parser's own fault would, after everything
  // before it.
  auto encodingFault = [&](std::int64_t at) {
    if (!p.active()) return;
    const std::string_view unit = input.from(at).substr(0, 2);
    p.locator.ctxt = ctxt.get();
    reportFatal(p,
                xml_detail::LibxmlMessage{XML_ERR_INVALID_CHAR, p.locator.getLineNumber(), 0, true, {},
                                          "Input is not proper UTF-16, a surrogate without its pair: " + hexBytes(unit)},
                at);
  };
  // The parser stopped without a word (it prints "encoder error" only): the input could not be converted
  // from its encoding.
  auto unconverted = [&] {
    reportFatal(p, xml_detail::LibxmlMessage{XML_ERR_UNKNOWN_ENCODING, p.locator.getLineNumber(), 0, true, {},
                                             "Input cannot be converted from its encoding"},
                -1);
  };
  for (;;) {
    std::int64_t until = input.end();
    std::optional<std::int64_t> fault;
    if (utf16) {
      fault = utf16->FirstFault(input, until);
      until = fault.value_or(utf16->Settled());
    }
    if (fed < until && p.active())
      xmlParseChunk(ctxt.get(), input.from(fed).data(), static_cast<int>(until - fed), 0);
    fed = std::max(fed, until);
    if (fault) return encodingFault(*fault);
    if (!p.active()) return;
    if (ctxt->instate == XML_PARSER_EOF) return unconverted();
    // The parser holds back no more than the token it has not seen the end of, and no place to go on
    // at lies inside a token: the last pieces handed over are all a search past a fault needs.
    input.dropBefore(fed - kKeptBehind);
    if (input.readMore()) continue;
    if (std::optional<std::int64_t> end = utf16 ? utf16->FaultAtEnd() : std::nullopt) return encodingFault(*end);
    if (fed < input.end()) xmlParseChunk(ctxt.get(), input.from(fed).data(), static_cast<int>(input.end() - fed), 0);
    xmlParseChunk(ctxt.get(), nullptr, 0, 1);
    if (p.active() && !p.ended) unconverted();
    return;
  }
}

// The start of a parse that takes the document up again at a point: what opens the document, then the
// start tags of the elements that stay open. Nothing when it cannot be written in the input's encoding.
std::optional<std::string> resumeStart(const sax_detail::EncodedMarkup& markup, const std::vector<Parse::OpenElement>& open) {
  std::string tags;
  for (const Parse::OpenElement& element : open) {
    std::string declarations;
    for (const auto& [prefix, uri] : element.namespaces) declarations += NamespaceDeclaration(prefix, uri);
    tags += StartTag(element.qName, declarations, element.attributes);
  }
  std::optional<std::string> encoded = markup.Encode(tags);
  if (!encoded) return std::nullopt;
  return markup.DocumentStart() + *encoded;
}

}  // namespace

void SAXXMLReader::parseChunks(const std::string& name, int extraOptions, std::function<std::string_view()> next) {
  // The parser's messages go to the error handler; the few libxml2 raises outside the parser (bytes that
  // the file's encoding cannot convert, before the parser's own fatal error) would go to stderr.
  xml_detail::LibxmlErrors outsideTheParser;

  Parse p;
  p.content = content_.get();
  p.errors = errors_.get();
  xmlSAXHandler handler = makeHandler();
  // Entities are replaced by their text (only the document's own are found: onGetEntity).
  const int options = xml_detail::kParseOptions | XML_PARSE_NOENT | extraOptions;
  sax_detail::ReaderInput input(std::move(next));
  input.readMore();
  p.emptyInput = input.end() == 0;
  std::optional<sax_detail::Utf16Check> utf16 = sax_detail::Utf16Check::For(input.from(0));

  std::string start;
  std::int64_t from = 0;
  for (;;) {
    runParser(p, handler, name, options, input, utf16, start, from);
    p.locator.ctxt = nullptr;
    if (p.exception || !p.fatal || !p.resumePoints) break;

    // Past a fault: the next place the handler may go on at, searched from the fault on (and past the
    // place the last parse started at, so that a fault right there cannot hold the reader in one place).
    SAXBreak fault = std::move(p.fault);
    fault.input = name;
    std::optional<sax_detail::EncodedMarkup> markup = sax_detail::EncodedMarkup::For(p.encoding);
    sax_detail::ResumeSearch search;
    search.searched = markup && fault.byte >= 0;
    const std::vector<SAXResumePoint>& points = *p.resumePoints;
    if (points.empty()) {
      // Nowhere to go on: only whether anything follows the fault.
      search.searched = fault.byte >= 0;
      fault.inputEnded = search.searched && input.end() <= fault.byte && !input.readMore();
    } else if (search.searched) {
      search = sax_detail::FindResumePoint(input, std::max(fault.byte, from + 1), *markup, points);
      fault.inputEnded = search.searched && !search.point;
    }
    std::optional<std::string> nextStart;
    if (search.point) {
      const SAXResumePoint& point = points[*search.point];
      const std::size_t stayOpen = std::min<std::size_t>(point.endTag ? point.depth : point.depth - 1, p.open.size());
      p.open.resize(stayOpen);
      nextStart = resumeStart(*markup, p.open);
    }
    fault.skipped = search.counted;
    if (nextStart) {
      fault.resumeAt = &points[*search.point];
      fault.resumeByte = search.byte;
    }
    try {
      if (p.errors) p.errors->brokenAt(fault);
    } catch (...) {
      p.exception = std::current_exception();
      break;
    }
    if (!nextStart) break;

    start = std::move(*nextStart);
    from = search.byte;
    if (utf16) utf16->GoOnAt(from);
    p.locator.lineBase = fault.line > 0 ? fault.line + search.lineBreaks - 1 : 0;
    p.replayed = p.open.size();
    p.resumed = true;
    p.fatal = false;
    p.resumePoints.reset();
  }

  if (p.exception) std::rethrow_exception(p.exception);
  if (p.fatal && !errors_) throw AutomationError(p.firstFatal.code, kSaxSource, name + ": " + p.firstFatal.text);
}

}  // namespace quillane
