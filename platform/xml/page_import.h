// The import of a page so that a record fails alone, whichever check refuses it: a record past the bound
// of a record (BoundedRecord) is left out before the page is read, and a page its importer refuses
// whole (its schema refuses a record, an entity it does not define stands in one) goes again record by
// record, in halves, as a bulk file's batch does (record_batch.h). The documents it goes in keep each
// record on the line and column it has in the caller's page, so that what the importer says of a record
// points into the text the caller gave.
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
  // Accounts for a record that the importer refused alone and gives its line of the error text.
  std::function<std::string(const PageRecord& record, const std::string& error)> failAlone;
  // Accounts for a record past the bound and gives its line of the error text.
  std::function<std::string(const BoundedPage::Refusal& refusal)> refusePastBound;
};

// True when every record of the page arrived; error receives the lines of the refusals and the
// importer's own text, in that order.
bool ImportPage(std::string page, const PageImportHooks& hooks, std::string& error);

}  // namespace quillane
