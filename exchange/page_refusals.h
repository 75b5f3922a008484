// The lines a page's import gives for a record that a check of the page refused before its importer
// saw it alone (page_import.h), in the user's language, the same on every road that takes pages.
#pragma once

#include <string>

#include "platform/xml/bounded_page.h"
#include "platform/xml/page_records.h"

namespace quillane {

// The importer's error about the record, then the record's place and number; ends with a line break.
std::string PageRecordFailure(const PageRecord& record, const std::string& error);
// The refusal of a record past the bound of a record; ends with a line break.
std::string PastBoundFailure(const BoundedPage::Refusal& refusal);

}  // namespace quillane
