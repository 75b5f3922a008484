// The import of a page so that a record fails alone, whichever check refuses it: a record past the bound
// of a record (BoundedRecord) is left out before the page is read, and of a page its importer refuses
// whole (its schema refuses a record, an entity it does not define stands in one) the records the reader
// refuses are found by reading halves of the page, down to the record, and the others go in one more
// document. Should the importer refuse that one whole as well, the records go to it in halves, as a bulk
// file's batch does (record_batch.h). The documents keep each record on the line and column it has in
// the caller's page, so that what the reader or the importer says of a record points into the text the
// caller gave.
#pragma once

#include <functional>
#include <string>

#include "platform/xml/bounded_page.h"
#include "platform/xml/page_records.h"
#include "platform/xml/record_batch.h"

namespace quillane {

struct PageImportHooks {
  // Imports one document; what became of it.
  std::function<DocumentOutcome(const std::string& document)> importDocument;
  // Reads one document as the importer reads it, its records being elements of that name: true when it
  // is taken, else false with the reader's error, as the importer gives it.
  std::function<bool(const std::string& document, const std::string& recordElement, std::string& error)> readDocument;
  // Accounts for a record that the importer refused alone and gives its line of the error text.
  std::function<std::string(const PageRecord& record, const std::string& error)> failAlone;
  // Accounts for a record past the bound and gives its line of the error text.
  std::function<std::string(const BoundedPage::Refusal& refusal)> refusePastBound;
};

// True when every record of the page arrived; error receives the lines of the refusals and the
// importer's own text, in that order.
bool ImportPage(std::string page, const PageImportHooks& hooks, std::string& error);

}  // namespace quillane
