// A page document held to the bound of a bulk file's records (BoundedRecord). A caller hands a page over
// whole, and a record of it past the bound would be read into values, checked, written into statements
// and quoted in messages, at many times its size. A page longer than the bound is read once with the SAX
// reader, in pieces, as a bulk file is (and so is a shorter one that declares entities, whose uses may
// make it longer); only when one of its records passes the bound are they left out of its text where
// they stand, so that they fail alone, the others still arrive, and a message about one of those names
// the line the caller's text has it on.
//
// The records are the elements under Root; in a document of item classes (Root names ItemClass) the
// items of each class, and the class apart from its items: a class past the bound goes with its items.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/page_records.h"

namespace quillane {

struct BoundedPage {
  struct Refusal {
    std::string identification;  // BoundedRecord::Identification
    bool item = false;           // an item of a class, not a record under Root
    std::int32_t items = 0;      // a class: the items it held that go with it
    std::size_t origin = 0;      // where it begins in the page
  };
  std::vector<Refusal> refused;
  std::string text;                  // the page without them (WithoutSpans); empty when none was refused
  PageRecords records;  // the records of text, named by their places in the page, when some were refused
  PageRecords page;     // the records of the page as it was given, when some were refused
};

// A text that is no well-formed document is left to the page's reader, which names the fault: nothing is
// refused then.
BoundedPage BoundPage(std::string_view page);

}  // namespace quillane
