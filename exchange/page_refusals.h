// What the imports of pages share (page_import.h): the reading of a document of a page as their readers
// read it, and the lines they give for a record that a check of the page refused before its importer saw
// it alone, in the user's language, the same on every road that takes pages.
#pragma once

#include <string>

#include "platform/xml/bounded_page.h"
#include "platform/xml/page_import.h"
#include "platform/xml/page_records.h"

namespace quillane {

// Reads the document as every importer of a type reads its pages: the schema of the type is the record
// element's name with ".xsd".
bool ReadPageDocument(const std::string& document, const std::string& recordElement, std::string& error);

// The importer's error about the record, then the record's place and number; ends with a line break.
std::string PageRecordFailure(const PageRecord& record, const std::string& error);
// The refusal of a record past the bound of a record; ends with a line break.
std::string PastBoundFailure(const BoundedPage::Refusal& refusal);
// The refusal of a page whose Root names another record element than the import reads; ends with a
// line break.
std::string AnotherTypeFailure(const std::string& named, const std::string& expected);

// The checks of a page whose records are recordElement elements, with its reader and these lines; the
// road adds its import and its accounting of a page refused whole.
CheckedPageHooks PageChecks(const std::string& recordElement);

}  // namespace quillane
