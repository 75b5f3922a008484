// The two ways a document of records handed over whole is imported.
//
// A page a caller hands to an import is checked whole first: when its Root names another type than the
// importer reads, when its schema or its reader refuses it, or when a record of it is past the bound of
// a record (BoundedRecord), it is refused whole, nothing of it imported, every record at fault named by
// a line of its own in the order of the page, and every record of it counted failed. The records at
// fault are found by reading halves of the page, down to the record, without importing anything. A page
// that passes goes to its importer, which takes each record in a transaction of its own.
//
// A small bulk file, loaded whole, is a run of records rather than the caller's unit: a record fails
// alone whichever check refuses it. A record past the bound is left out before the file is read, and of
// a file its importer refuses whole the records the reader refuses are found by reading halves, and the
// others go in one more document. Should the importer refuse that one whole as well, the records go to
// it in halves, as a bulk file's batch does (record_batch.h).
//
// The documents keep each record on the line and column it has in the caller's text, so that what the
// reader or the importer says of a record points into the text the caller gave.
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

// A small bulk file's document. True when every record of it arrived; error receives the lines of the
// refusals and the importer's own text, in that order.
bool ImportFileDocument(std::string file, const PageImportHooks& hooks, std::string& error);

struct CheckedPageHooks {
  // The record element the importer reads, which the page's Root must name.
  std::string recordElement;
  // Imports the page; what became of it.
  std::function<DocumentOutcome(const std::string& document)> importDocument;
  // Reads one document as the importer reads it, importing nothing: true when it is taken, else false
  // with the reader's error.
  std::function<bool(const std::string& document, std::string& error)> readDocument;
  // The line of a record the reader refuses, of one past the bound, and of a page of another type
  // (the record element its Root names); each ends with a line break.
  std::function<std::string(const PageRecord& record, const std::string& error)> refusedLine;
  std::function<std::string(const BoundedPage::Refusal& refusal)> pastBoundLine;
  std::function<std::string(const std::string& named)> anotherTypeLine;
  // Accounts for a page refused whole: every record and item of it failed (none when the records of a
  // text that is no document cannot be told).
  std::function<void(const PageRecords& page)> refuse;
};

// A page a caller handed over. True when it passed its checks and every record arrived; error receives
// the refusals' lines, or the importer's own text.
bool ImportCheckedPage(std::string page, const CheckedPageHooks& hooks, std::string& error);

}  // namespace quillane
