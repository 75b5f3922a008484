#include "platform/xml/page_import.h"

#include <algorithm>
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

// The records of a text that the reader takes, and those it refuses with its reason, found by reading
// halves of the records without importing anything.
struct Reading {
  std::vector<std::size_t> taken;
  std::vector<std::pair<std::size_t, std::string>> unread;
};
Reading ReadHalves(std::string_view text, const std::vector<PageRecord>& records,
                   const std::function<bool(const std::string& document, std::string& error)>& read) {
  Reading reading;
  Halves halves{[&](std::size_t first, std::size_t last) {
                  DocumentOutcome outcome;
                  outcome.ok = read(RecordsDocument(text, records, range(first, last)), outcome.error);
                  outcome.handledRecords = false;
                  if (outcome.ok)
                    for (std::size_t k = first; k < last; ++k) reading.taken.push_back(k);
                  return outcome;
                },
                [&](std::size_t record, const DocumentOutcome& outcome) { reading.unread.emplace_back(record, outcome.error); },
                [](const DocumentOutcome&) {}};
  halves.split(0, records.size());
  return reading;
}

}  // namespace

bool ImportFileDocument(std::string page, const PageImportHooks& hooks, std::string& error) {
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

  const Reading read = ReadHalves(page, records, [&](const std::string& document, std::string& readError) {
    return hooks.readDocument(document, found.element, readError);
  });
  const std::vector<std::size_t>& taken = read.taken;
  const std::vector<std::pair<std::size_t, std::string>>& unread = read.unread;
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

bool ImportCheckedPage(std::string page, const CheckedPageHooks& hooks, std::string& error) {
  error.clear();
  // A page of another type would be read as a page of no records, or as records that are all at fault.
  if (const std::optional<std::string> named = PageRecordName(page); named && *named != hooks.recordElement) {
    hooks.refuse(FindPageRecords(page));
    error = hooks.anotherTypeLine(*named);
    return false;
  }
  BoundedPage bounded = BoundPage(page);
  const bool pastBound = !bounded.refused.empty();
  std::string pageError;
  if (!pastBound) {
    // The reader of the importer is the check: a page it takes is imported at once, read once.
    DocumentOutcome whole = hooks.importDocument(page);
    if (!whole.RefusedWhole()) {
      error = std::move(whole.error);
      return whole.ok;
    }
    // Refused for what the call lacks (its props, the account set's version), not for the page.
    std::string readError;
    if (hooks.readDocument(page, readError)) {
      error = std::move(whole.error);
      return false;
    }
    pageError = std::move(whole.error);
  }

  // Refused whole: each record at fault gets its line, at its place in the page.
  std::vector<std::pair<std::size_t, std::string>> lines;
  for (const BoundedPage::Refusal& refusal : bounded.refused) lines.emplace_back(refusal.origin, hooks.pastBoundLine(refusal));
  const std::string text = pastBound ? std::move(bounded.text) : std::string();
  const std::string_view rest = pastBound ? std::string_view(text) : std::string_view(page);
  const PageRecords found = pastBound ? std::move(bounded.records) : FindPageRecords(page);
  const std::vector<PageRecord>& records = found.records;
  // The records within the bound may be at fault too.
  if (pastBound && !records.empty()) hooks.readDocument(std::string(rest), pageError);
  if (!pageError.empty()) {
    // The fault may lie in what every document of the page repeats (its Root, its declarations): a
    // document of no records refused too leaves the page with its reader's one word.
    std::string bare;
    const bool recordsAtFault = found.found && !records.empty() && hooks.readDocument(RecordsDocument(rest, records, {}), bare);
    std::size_t named = 0;
    if (recordsAtFault)
      for (const auto& [record, reason] : ReadHalves(rest, records, hooks.readDocument).unread) {
        lines.emplace_back(records[record].origin, hooks.refusedLine(records[record], reason));
        ++named;
      }
    if (named == 0) lines.emplace_back(0, pageError + "\r\n");
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& line : lines) error += line.second;
  hooks.refuse(pastBound ? bounded.page : found);
  return false;
}

}  // namespace quillane
