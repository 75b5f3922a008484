#include "platform/xml/libxml_support.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>

#include <climits>
#include <mutex>
#include <new>

namespace quillane::xml_detail {

void InitLibxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

LibxmlMessage ToMessage(const xmlError& error) {
  LibxmlMessage m;
  m.code = error.code;
  m.line = error.line;
  m.column = error.int2;
  m.fatal = error.level == XML_ERR_FATAL;
  if (auto* node = static_cast<xmlNode*>(error.node); node && node->type == XML_ELEMENT_NODE && node->line == 0) {
    xmlChar* path = xmlGetNodePath(node);
    if (path) m.path = Chars(path);
    xmlFree(path);
  }
  m.text = error.message ? error.message : "unknown error";
  while (!m.text.empty() && (m.text.back() == '\n' || m.text.back() == '\r' || m.text.back() == ' '))
    m.text.pop_back();
  // Some messages carry a second line of their own (the bytes an encoding refused): one fault, one line.
  for (char& c : m.text)
    if (c == '\n' || c == '\r') c = ' ';
  return m;
}

namespace {

void dropMessage(void*, const char*, ...) {}

}  // namespace

LibxmlErrors::LibxmlErrors()
    : previousHandler_(xmlStructuredError),
      previousContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext) {
  InitLibxml();
  xmlSetStructuredErrorFunc(this, &LibxmlErrors::collect);
  xmlSetGenericErrorFunc(nullptr, &dropMessage);
}

LibxmlErrors::~LibxmlErrors() {
  xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
  xmlSetStructuredErrorFunc(previousContext_, previousHandler_);
}

void LibxmlErrors::collect(void* self, xmlError* error) {
  if (error && error->level != XML_ERR_WARNING) static_cast<LibxmlErrors*>(self)->messages_.push_back(ToMessage(*error));
}

std::string LibxmlErrors::Text() const {
  std::string text;
  for (const LibxmlMessage& m : messages_) {
    if (!text.empty()) text += "\r\n";
    if (m.line > 0) text += "line " + std::to_string(m.line) + ": ";
    else if (!m.path.empty()) text += m.path + ": ";
    text += m.text;
  }
  return text;
}

bool IsOwnEntity(int type) { return type == XML_INTERNAL_GENERAL_ENTITY; }

xmlEntity* OwnEntity(xmlParserCtxt* ctxt, const xmlChar* name) {
  xmlEntity* entity = ctxt && ctxt->myDoc ? xmlGetDocEntity(ctxt->myDoc, name) : nullptr;
  return entity && IsOwnEntity(entity->etype) ? entity : nullptr;
}

namespace {

// A tree parse looks every reference up in the document's declarations whatever its own lookup says,
// so there an entity the document may not use is not declared at all: a reference to it is then
// undeclared, as it is to the SAX reader (OwnEntity).
void declareOwnEntity(void* ctxt, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                      xmlChar* content) {
  if (IsOwnEntity(type)) xmlSAX2EntityDecl(ctxt, name, type, publicId, systemId, content);
}

}  // namespace

DocPtr ParseText(std::string_view text, LibxmlErrors& errors, int extraOptions) {
  InitLibxml();
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    errors.Add("the text is larger than 2 GB");
    return nullptr;
  }
  ParserCtxtPtr ctxt(xmlNewParserCtxt());
  if (!ctxt) return nullptr;
  if (extraOptions & XML_PARSE_NOENT) ctxt->sax->entityDecl = declareOwnEntity;
  return DocPtr(xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                  kParseOptions | XML_PARSE_IGNORE_ENC | extraOptions));
}

namespace {

// The encoding a declaration at the head of 8-bit text names; empty without one.
std::string declaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const std::size_t at = declaration.find("encoding");
  const std::size_t quote = at == std::string_view::npos ? at : declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return {};
  const std::size_t end = declaration.find(declaration[quote], quote + 1);
  return end == std::string_view::npos ? std::string() : std::string(declaration.substr(quote + 1, end - quote - 1));
}

std::string converted(std::string_view bytes, xmlCharEncodingHandler* handler) {
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> in(xmlBufferCreateStatic(const_cast<char*>(bytes.data()), bytes.size()),
                                                          &xmlBufferFree);
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> out(xmlBufferCreate(), &xmlBufferFree);
  if (!in || !out) throw std::bad_alloc();
  const int result = xmlCharEncInFunc(handler, out.get(), in.get());
  xmlCharEncCloseFunc(handler);
  if (result < 0) return std::string(bytes);
  return std::string(Chars(xmlBufferContent(out.get())), static_cast<std::size_t>(xmlBufferLength(out.get())));
}

}  // namespace

std::string DocumentText(std::string bytes) {
  // Else a conversion that fails says so on stderr; the parser finds the bytes at fault itself.
  LibxmlErrors quiet;
  const std::string_view view(bytes);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") return bytes.erase(0, 3);
  if (view.substr(0, 2) == "\xFF\xFE") return converted(view.substr(2), xmlGetCharEncodingHandler(XML_CHAR_ENCODING_UTF16LE));
  if (view.substr(0, 2) == "\xFE\xFF") return converted(view.substr(2), xmlGetCharEncodingHandler(XML_CHAR_ENCODING_UTF16BE));
  // Without a mark, "<?" two bytes a character shows UTF-16 of either order, as the parser tells it from
  // a file's first bytes: a page reads the same whether the parser is handed its file or this text.
  if (view.size() >= 4) {
    const xmlCharEncoding detected = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(view.data()), 4);
    if (detected == XML_CHAR_ENCODING_UTF16LE || detected == XML_CHAR_ENCODING_UTF16BE)
      return converted(view, xmlGetCharEncodingHandler(detected));
  }
  const std::string encoding = declaredEncoding(view);
  // UTF-16 named by 8-bit text without a byte-order mark is the parser's case too: it reads the text as
  // what it is.
  const std::string upper = [&] {
    std::string u;
    for (char c : encoding) u += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return u;
  }();
  if (upper.empty() || upper == "UTF-8" || upper == "UTF8" || upper.rfind("UTF-16", 0) == 0) return bytes;
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding.c_str());
  return handler ? converted(view, handler) : bytes;
}

std::string SerializeNode(xmlNode* node) {
  std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
  if (!buffer) throw std::bad_alloc();
  xmlNodeDump(buffer.get(), node->doc, node, 0, 0);
  return std::string(Chars(xmlBufferContent(buffer.get())), static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

std::string NodeText(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? Chars(content) : "";
  xmlFree(content);
  return text;
}

namespace {

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

char32_t FirstNonXmlChar(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    // Printable ASCII, most of every text, needs no decoding.
    if (b >= 0x20 && b < 0x80) {
      ++i;
      continue;
    }
    // A character of three bytes led by E1 to EC, EE or EF is neither too long a form nor a surrogate,
    // and XML carries every one of them but U+FFFE and U+FFFF: Chinese text is made of them.
    if (b >= 0xE1 && b != 0xED && b <= 0xEF && i + 2 < text.size()) {
      auto second = static_cast<unsigned char>(text[i + 1]), third = static_cast<unsigned char>(text[i + 2]);
      if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80 && !(b == 0xEF && second == 0xBF && third >= 0xBE)) {
        i += 3;
        continue;
      }
    }
    std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return kNotUtf8;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return kNotUtf8;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF)) return kNotUtf8;
    if (!isXmlChar(c)) return c;
    i += length;
  }
  return 0;
}

}  // namespace quillane::xml_detail
