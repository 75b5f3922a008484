// What a batch reader of a bulk file says of a place where the file is not well-formed, on every road
// alike: the record the fault spoiled and where it lies (its place in the file, its number when one
// was read, the byte), or where the file breaks off and after which record. The texts are Chinese
// sources that the road's own layer translates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/xml/SAXXMLReader.h"
#include "platform/xml/bounded_record.h"

namespace quillane {

class RecordBreakText {
 public:
  explicit RecordBreakText(std::function<std::string(const std::string&)> translate) : translate_(std::move(translate)) {}

  // A record that fails for the parser's text: the text, then the record's name and the byte.
  std::string Record(const std::string& text, const std::string& name, std::int64_t byte) const;
  // A fault outside any record that the file goes on after: where it lies, and the records of the
  // part of the file passed over, when there were any.
  std::string Between(const SAXBreak& fault, const BoundedRecord& record) const;
  // A fault the file does not go on after: the file breaks off there (or cannot be read on), inside
  // or after the record named, at that byte.
  std::string Stop(const SAXBreak& fault, const BoundedRecord& record) const;

 private:
  std::string place(std::int64_t byte) const;
  // The record a fault lies in or after, and its byte; before the first record, the byte alone.
  std::string where(const SAXBreak& fault, const BoundedRecord& record) const;
  std::string translate(const char* text) const { return translate_(text); }
  std::function<std::string(const std::string&)> translate_;
};

// A message of the SAX reader without the "line N: " it starts with: in a bulk file written on one
// line, the line tells nothing, and the byte is given instead.
std::string WithoutLine(const std::string& message);

// What a start tag is to a batch reader of a bulk file, by its name and where it stands.
enum class BulkTag {
  Content,    // the Root, a class, a class's header, or what lies inside a record
  Record,     // opens a record: any element right under the Root of a flat file, and in a file of
              // custom item classes an Item, or any element of a class that is no part of its
              // definition or comes once its items began (one of another type is a record that fails
              // alone, never text left out of every record, nor a definition refused with the class)
  Misplaced,  // a record (or a class) starting inside a record or a class's definition never closed:
              // that one broke off there
};
BulkTag ClassifyBulkTag(std::string_view localName, std::int32_t depth, std::string_view recordName, bool custom,
                        bool inItem);

// The places a batch reader goes on at after a fault: in a flat file the next record or the end of Root;
// in a file of custom item classes the next Item of the class, the end of the class, the next class or
// the end of Root, and from outside an Item only the last two (the Items passed over counted).
std::vector<SAXResumePoint> BulkResumePoints(const std::string& rootName, const std::string& recordName,
                                             const std::string& className, bool custom, bool inItem,
                                             std::int32_t depth);

}  // namespace quillane
