// Where each record of a page stands in the page's own text, so that a record can be read, or left out,
// without the page being written again: a message about a record then names the line and column the
// caller's text has there.
//
// The records are the elements under Root; in a document of item classes (Root names ItemClass) the
// items of each class are found as well, apart from their class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct PageRecord {
  std::size_t begin = 0, end = 0;  // the element, from its start tag's '<' to its end tag's '>'
  std::size_t origin = 0;          // where it begins in the caller's page, the text it was found in or not
  std::string name;                // its place and number, as BoundedRecord::Name gives them
  std::int32_t items = 0;          // the items a class of a document of item classes holds
};

struct PageRecords {
  // False when the page is no well-formed document or a record's tags come from an entity: the
  // page's reader is left to name the fault, and the lists below are not to be used.
  bool found = false;
  std::vector<PageRecord> records;
  std::vector<PageRecord> items;  // the items of item classes, in page order
  std::string element;            // the name of the first record's element
};

PageRecords FindPageRecords(std::string_view page);

// The record element the Root of the page names (its VelmoraNameSpace attribute), read from the head of
// the page alone; nothing when the page has no such attribute or no Root can be read.
std::optional<std::string> PageRecordName(std::string_view page);

// The page with the text of [from, to) spans replaced by their line breaks, so that every character
// kept stands on the line it stood on; the spans are sorted and apart.
std::string WithoutSpans(std::string_view page, const std::vector<std::pair<std::size_t, std::size_t>>& spans);

// A document of the chosen records of a page (their indexes, ascending): what opens the page up to its
// first record, the records, and what closes it after its last one. Blanks and the page's line breaks
// take the place of the text between them, so that the records stand on their lines and columns of the
// page. records is not empty.
std::string RecordsDocument(std::string_view page, const std::vector<PageRecord>& records,
                            const std::vector<std::size_t>& chosen);

}  // namespace quillane
