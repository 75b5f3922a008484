// The SAX reader: reads an XML file in chunks and reports it to a content handler and an error handler
// with the calls and arguments the DOM's SAX interfaces use. Memory stays flat whatever the file size:
// nothing of the document is kept beyond the element being reported and the bytes the parser has not
// yet taken.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Where the reader is in the document while it calls a handler.
class ISAXLocator {
 public:
  virtual ~ISAXLocator() = default;
  virtual std::int32_t getLineNumber() const = 0;
  virtual std::int32_t getColumnNumber() const = 0;
  // The byte of the input the parser has read up to, counted from the input's first byte (a byte-order
  // mark included); -1 when the parser cannot tell.
  virtual std::int64_t getByteOffset() const = 0;
};

// A place where a document may be taken up again after a fatal error: the next start tag of an element
// named qName at depth (Root is 1), or with endTag the next end tag of the element open at that depth.
// A counted point is none to go on at: the reader counts its tags that it passes over, so that the
// handler can say how many records the skipped part of the file held.
struct SAXResumePoint {
  std::string qName;
  std::int32_t depth = 0;
  bool endTag = false;
  bool counted = false;
};

// A fatal error as a handler that names resume points is told of it, once the reader has looked for
// the next of them in the input.
struct SAXBreak {
  std::string input;       // the file's path; empty for a text
  std::string text;        // the parser's description, without a place
  std::int32_t code = 0;
  std::int32_t line = 0;   // 0 when unknown
  std::int64_t byte = -1;  // where the parser found the fault, in the input's bytes; -1 when unknown
  // Where the document goes on (one of the handler's points), or null: the reader stops here.
  const SAXResumePoint* resumeAt = nullptr;
  std::int64_t resumeByte = -1;
  // Without a point to go on at: true when the input ended before one (the document is cut short),
  // false when the reader could not look for one (it cannot search the input's encoding).
  bool inputEnded = false;
  // The counted point's tags passed over on the way to resumeAt (or to the end of the input).
  std::int32_t skipped = 0;
};

// The attributes of one start tag, in document order; namespace declarations are not among them (they
// are reported as prefix mappings). An index outside 0 to getLength() - 1 raises error 5.
class ISAXAttributes {
 public:
  virtual ~ISAXAttributes() = default;
  virtual std::int32_t getLength() const = 0;
  virtual const std::string& getURI(std::int32_t index) const = 0;
  virtual const std::string& getLocalName(std::int32_t index) const = 0;
  virtual const std::string& getQName(std::int32_t index) const = 0;
  virtual const std::string& getValue(std::int32_t index) const = 0;
};

// Thrown by a content handler's startElement for a start tag that cannot stand where it is: an element
// that the handler reads only nearer the root opens inside one never closed (a record starting inside
// the record before it, which broke off there). The reader takes it as a fatal error at the tag's first
// byte, after the element left open, and a handler that names resume points may go on at that tag.
struct SAXMisplacedStart {};

// Texts arrive unescaped, as UTF-8. `characters` may come in several pieces for one run of text. Every
// call does nothing unless overridden. A handler may throw: the parse stops at once and parse/parseURL
// rethrow the exception after the reader has cleaned up.
class ISAXContentHandler {
 public:
  virtual ~ISAXContentHandler() = default;
  virtual void putDocumentLocator(const ISAXLocator& locator) { (void)locator; }
  virtual void startDocument() {}
  virtual void endDocument() {}
  virtual void startPrefixMapping(const std::string& prefix, const std::string& uri) { (void)prefix, (void)uri; }
  virtual void endPrefixMapping(const std::string& prefix) { (void)prefix; }
  virtual void startElement(const std::string& namespaceURI, const std::string& localName, const std::string& qName,
                            const ISAXAttributes& attributes) {
    (void)namespaceURI, (void)localName, (void)qName, (void)attributes;
  }
  virtual void endElement(const std::string& namespaceURI, const std::string& localName, const std::string& qName) {
    (void)namespaceURI, (void)localName, (void)qName;
  }
  virtual void characters(const std::string& chars) { (void)chars; }
  virtual void ignorableWhitespace(const std::string& chars) { (void)chars; }
  virtual void processingInstruction(const std::string& target, const std::string& data) { (void)target, (void)data; }
  virtual void skippedEntity(const std::string& name) { (void)name; }
};

// `code` is the parser's number of the problem, `message` its description with the line.
class ISAXErrorHandler {
 public:
  virtual ~ISAXErrorHandler() = default;
  virtual void error(const ISAXLocator& locator, const std::string& message, std::int32_t code) {
    (void)locator, (void)message, (void)code;
  }
  // The document is not well-formed. The reader stops after this call, and endDocument is not called.
  virtual void fatalError(const ISAXLocator& locator, const std::string& message, std::int32_t code) {
    (void)locator, (void)message, (void)code;
  }
  virtual void ignorableWarning(const ISAXLocator& locator, const std::string& message, std::int32_t code) {
    (void)locator, (void)message, (void)code;
  }
  // Asked at each fatal error: where the document may be taken up again. Nothing (the default): the
  // reader calls fatalError and stops. Otherwise it looks for the first of the points after the fault
  // (with none, only whether the input goes on after it) and calls brokenAt in place of fatalError.
  virtual std::optional<std::vector<SAXResumePoint>> resumePoints() { return std::nullopt; }
  // A fatal error for a handler that named resume points. With fault.resumeAt, the elements open at
  // and below the point's depth (below it, for an end tag) are given up without end tags and the
  // document goes on at the point's tag, as if it stood there; without, the reader stops after this
  // call and endDocument is not called.
  virtual void brokenAt(const SAXBreak& fault) { (void)fault; }
};

class SAXXMLReader {
 public:
  void putContentHandler(std::shared_ptr<ISAXContentHandler> handler) { content_ = std::move(handler); }
  void putErrorHandler(std::shared_ptr<ISAXErrorHandler> handler) { errors_ = std::move(handler); }

  // Parses the file at path (any encoding its declaration or byte-order mark names, UTF-16 LE with a BOM
  // included). A file that cannot be opened raises an error naming it. A document that is not well-formed
  // goes to the error handler's fatalError and the parse returns normally; without an error handler it
  // raises an error with the parser's message. An exception from a handler is rethrown here. A file in
  // UTF-16 with an unpaired surrogate is not well-formed at that unit, as one in UTF-8 is at a byte
  // that starts no character.
  void parseURL(const std::string& path);
  // Parses a text of the process's own, UTF-8 whatever its declaration says, in pieces as a file is
  // read, so that nothing of it is copied whole; errors as parseURL reports them, without a file name.
  void parseText(std::string_view text);

 private:
  // The parse of both: next hands over the input piece by piece (empty at its end); extraOptions are
  // libxml2's, beside the reader's own.
  void parseChunks(const std::string& name, int extraOptions, std::function<std::string_view()> next);

  std::shared_ptr<ISAXContentHandler> content_;
  std::shared_ptr<ISAXErrorHandler> errors_;
};

}  // namespace quillane
