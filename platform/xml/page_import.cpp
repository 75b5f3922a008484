#include "platform/xml/page_import.h"

#include <numeric>
#include <utility>

namespace quillane {
namespace {

std::vector<std::size_t> range(std::size_t first, std::size_t last) {
  std::vector<std::size_t> indexes(last - first);
  std::iota(indexes.begin(), indexes.end(), first);
  return indexes;
}

// Records [first, last) that went in one document refused whole: each half goes in a document of its
// own, a half refused whole is halved again, and a refused document of one record goes to alone. So
// one bad record among many costs a few documents, not one per record. False when a document stopped
// the work (a storage fault).
struct Halves {
  std::function<DocumentOutcome(std::size_t first, std::size_t last)> attempt;
  std::function<void(std::size_t record, const DocumentOutcome& outcome)> alone;
  std::function<void(const DocumentOutcome& outcome)> taken;

  bool split(std::size_t first, std::size_t last) const {
    for (auto [from, to] : {std::pair{first, first + (last - first) / 2}, std::pair{first + (last - first) / 2, last}}) {
      if (from == to) continue;
      const DocumentOutcome outcome = attempt(from, to);
      if (!outcome.RefusedWhole()) taken(outcome);
      else if (to - from == 1) alone(from, outcome);
      else if (!split(from, to)) return false;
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
  if (!whole.RefusedWhole()) {
    error += whole.error;
    return whole.ok && !refused;
  }
  // The fault may lie in what every document of the page repeats (its Root, its declarations): a
  // document of no records refused too leaves the page refused whole, with the importer's word on it.
  const PageRecords found = refused ? std::move(bounded.records) : FindPageRecords(page);
  const std::vector<PageRecord>& records = found.records;
  if (!found.found || records.empty() || hooks.importDocument(RecordsDocument(page, records, {})).RefusedWhole()) {
    error += whole.error;
    return false;
  }

  // The records the reader refuses, found without importing anything.
  std::vector<std::size_t> taken;
  std::vector<std::pair<std::size_t, std::string>> unread;
  Halves reading{[&](std::size_t first, std::size_t last) {
                   DocumentOutcome outcome;
                   outcome.ok = hooks.readDocument(RecordsDocument(page, records, range(first, last)), found.element,
                                                   outcome.error);
                   outcome.handledRecords = false;
                   if (outcome.ok) for (std::size_t k = first; k < last; ++k) taken.push_back(k);
                   return outcome;
                 },
                 [&](std::size_t record, const DocumentOutcome& outcome) { unread.emplace_back(record, outcome.error); },
                 [](const DocumentOutcome&) {}};
  reading.split(0, records.size());
  if (!unread.empty()) {
    DocumentOutcome rest;
    if (!taken.empty()) rest = hooks.importDocument(RecordsDocument(page, records, taken));
    if (taken.empty() || !rest.RefusedWhole()) {
      for (const auto& [record, reason] : unread) error += hooks.failAlone(records[record], reason);
      error += rest.error;
      return false;
    }
  }

  // The reader takes each record alone, or the importer refuses what it took: the importer is asked.
  bool ok = true;
  Halves importing{[&](std::size_t first, std::size_t last) {
                     DocumentOutcome outcome = hooks.importDocument(RecordsDocument(page, records, range(first, last)));
                     ok = ok && outcome.ok;
                     return outcome;
                   },
                   [&](std::size_t record, const DocumentOutcome& outcome) {
                     error += hooks.failAlone(records[record], outcome.error);
                   },
                   [&](const DocumentOutcome& outcome) { error += outcome.error; }};
  importing.split(0, records.size());
  return ok && !refused;
}

}  // namespace quillane
