// The prepared statements of one connection, kept by the shape of the library's statement they run
// (statement_shape.h): a statement sent again with other values is bound and run, not rewritten and
// compiled again. Bounded: past its capacity the statement used longest ago is finalized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sql/column_types.h"
#include "platform/sql/lexer.h"
#include "platform/sql/rowset.h"

namespace quillane::sql {

class Statement;

class StatementCache {
 public:
  struct Entry {
    Entry();
    Entry(Entry&&) noexcept;
    Entry& operator=(Entry&&) noexcept;
    ~Entry();

    // Every value it writes wrapped in the store function; for a write with plain writes, null until a
    // run needs it.
    std::unique_ptr<Statement> statement;
    std::vector<RowsetColumn> columns;     // the columns of the rows it returns, read once
    bool writes = false;                   // its text holds the declared types of the columns it writes
    // The statement that stores its plain writes as bound (column_writes.h), for a run whose values
    // all fit their columns; null when it writes none. plainTypes: by parameter (1 for ?1), the type
    // of the column that parameter is written into as it is, Unknown for the others. withParameters:
    // its tokens, which the wrapping statement is prepared from.
    std::unique_ptr<Statement> plain;
    std::vector<ColumnType> plainTypes;
    std::vector<Token> withParameters;
    // The column a caller last asked the first value of by name (first_value.h), and its place; none
    // (npos) before the first.
    std::string askedColumn;
    std::size_t askedColumnAt = static_cast<std::size_t>(-1);
  };

 private:
  using Entries = std::list<std::pair<std::string, Entry>>;  // most recently used first

 public:
  // What a batch text of one skeleton (LexSkeleton) was found to be when it first ran: one statement whose
  // shape is kept here, which of its literals are bound to the parameters and which are part of the
  // shape, so that a text of that skeleton runs without being lexed, cut into statements and shaped
  // again. An empty shapeKey: the text takes the whole road.
  struct KnownText {
    std::string shapeKey;
    bool writes = false;           // the statement may change the database
    std::size_t literalCount = 0;  // of each text of the skeleton
    // The literal bound to ?1, ?2...: its place among the literals. Apart from those that are part of
    // the shape, so that a run goes over the ones it binds alone.
    std::vector<std::size_t> bound;
    std::vector<std::pair<std::size_t, std::string>> kept;  // a literal of the shape: its place and text

   private:
    friend class StatementCache;
    // The entry of the shape as entryOf last found it, while no entry was dropped since.
    mutable Entries::iterator entry_;
    mutable std::uint64_t entryFoundAt_ = 0;
  };

  // A skeleton of the texts run lately (skeletonOf), with what is known of its texts as last looked up,
  // while no text was learnt or forgotten since.
  struct Seen {
    SkeletonPattern pattern;
    const KnownText* known = nullptr;
    std::uint64_t knownFoundAt = 0;
  };

  // Room for the literals of a text being run (RunBatch), lent for the run, so that each of the
  // library's statements does not allocate its own: the literals as skeletonOf found them, viewed in
  // the text, in unescaped (strings with doubled quotes) or in lexed (a text lexed whole).
  struct Scratch {
    std::vector<LiteralView> literals;
    std::string unescaped;
    std::vector<Token> lexed;
  };

  // The cache's scratch for one run, emptied when the run is done; a batch run within another's finds
  // it lent and gets one of its own.
  class ScratchLease {
   public:
    explicit ScratchLease(StatementCache& cache);
    ~ScratchLease();
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *scratch_; }
    Scratch* operator->() const { return scratch_; }

   private:
    StatementCache& cache_;
    Scratch own_;
    Scratch* scratch_;
  };

  // A capacity of 0 keeps nothing: every statement is rewritten and compiled each time it runs.
  explicit StatementCache(std::size_t capacity);
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  std::size_t capacity() const { return capacity_; }
  // Finalizes the statements used longest ago beyond the new capacity.
  void setCapacity(std::size_t capacity);
  std::size_t size() const { return entries_.size(); }

  // The entry of the shape, now the most recently used; null when there is none.
  Entry* find(const std::string& key);
  // The same for the shape of a known text, found again only after an entry was dropped.
  Entry* entryOf(const KnownText& known);
  // Keeps the entry of a shape that find did not know.
  Entry& add(std::string key, Entry entry);
  // Drops the statements that write: the declared types in their text may no longer hold.
  void forgetWrites();
  void clear();

  // What is known of texts of the skeleton; null when nothing is. Kept for four times as many texts as
  // statements (a text names its shape, which may have been dropped since: the text then takes the
  // whole road and is learnt again).
  const KnownText* findText(const std::string& skeleton) const;
  // The same for a skeleton of skeletonOf, looked up again only after a text was learnt or forgotten.
  const KnownText* knownOf(Seen& seen) const;
  void addText(std::string skeleton, KnownText known);

  // The skeleton of a text, with the text's literals as LexSkeleton gives them put in scratch: found
  // among the skeletons of the texts run lately that begin as it does (MatchSkeleton), else lexed and
  // kept for the texts to come. Null where the lexer refuses the text. Valid until the cache is next
  // used. The library sends each of its statements again and again with other values, and lexing one
  // costs more than the rest of its way to the prepared statement.
  Seen* skeletonOf(std::string_view text, Scratch& scratch);

 private:
  void dropBeyond(std::size_t count);
  void erased() { ++droppedAt_; }

  std::size_t capacity_;
  Entries entries_;
  std::unordered_map<std::string_view, Entries::iterator> index_;  // the keys are those of entries_
  std::uint64_t droppedAt_ = 1;  // moves whenever an entry is dropped
  std::unordered_map<std::string, KnownText> texts_;
  std::uint64_t textsAt_ = 1;  // moves whenever a text is learnt or texts are forgotten
  // The skeletons of the texts run lately, by a hash of the first bytes of the text, the last one
  // matched first (each held apart, so that putting it first moves no more than a pointer).
  std::unordered_map<std::size_t, std::vector<std::unique_ptr<Seen>>> skeletons_;
  Scratch scratch_;
  bool scratchLent_ = false;
};

}  // namespace quillane::sql
