#include "platform/xml/page_import.h"

#include <utility>


namespace quillane {
namespace {

bool refusedWhole(const DocumentOutcome& outcome) { return !outcome.ok && !outcome.handledRecords && !outcome.stopped; }

// The records [first, last) of a page that went in one document the importer refused whole: each half
// goes in a document of its own, a half refused whole is halved again, and a refused document of one
// record fails it alone. False once a storage fault ended an import.
struct Apart {
  const std::string& page;
  const std::vector<PageRecord>& records;
  const PageImportHooks& hooks;
  std::string& error;
  bool ok = true;

  bool import(std::size_t first, std::size_t last) {
    for (auto [from, to] : {std::pair{first, first + (last - first) / 2}, std::pair{first + (last - first) / 2, last}}) {
      if (from == to) continue;
      DocumentOutcome outcome = hooks.importDocument(RecordsDocument(page, records, from, to));
      ok = ok && outcome.ok;
      if (!refusedWhole(outcome)) error += outcome.error;
      else if (to - from == 1) error += hooks.failAlone(records[from], outcome.error);
      else if (!import(from, to)) return false;
      if (outcome.stopped) return false;
    }
    return true;
  }
};

}  // namespace

bool ImportPage(std::string page, const PageImportHooks& hooks, std::string& error) {
  error.clear();
  BoundedPage bounded = BoundPage(page);
  for (const BoundedPage::Refusal& refusal : bounded.refused) error += hooks.refusePastBound(refusal);
  const bool refused = !bounded.refused.empty();
  if (refused) page = std::move(bounded.text);

  DocumentOutcome whole = hooks.importDocument(page);
  if (!refusedWhole(whole)) {
    error += whole.error;
    return whole.ok && !refused;
  }
  // The fault may lie in what every document of the page repeats (its Root, its declarations): a
  // document of no records refused too leaves the page refused whole, with the importer's word on it.
  PageRecords found;
  if (refused) found = PageRecords{true, std::move(bounded.records), {}};
  else found = FindPageRecords(page);
  const std::vector<PageRecord>& records = found.records;
  if (!found.found || records.empty() ||
      refusedWhole(hooks.importDocument(page.substr(0, records.front().begin) + page.substr(records.back().end)))) {
    error += whole.error;
    return false;
  }
  Apart apart{page, records, hooks, error};
  apart.import(0, records.size());
  return apart.ok && !refused;
}

}  // namespace quillane
