/*
 * Keeps cached statements in most-recently-used order: entries_ holds them with the most recent at
 * the front, and index_ maps each key to its list node. A KnownText keeps the node it found, and
 * entryOf reuses it only while droppedAt_ is unchanged; every removal calls erased(). Alongside,
 * texts_ maps skeletons to KnownText, with textsAt_ advanced on each change so that each Seen can
 * reuse its last lookup. skeletons_ keeps up to four patterns per hashed text prefix. ScratchLease
 * lends the shared scratch buffers to one user at a time.
 */
#include "platform/sql/statement_cache.h"

#include <algorithm>
#include <array>

#include "platform/sql/database.h"

namespace quillane::sql {

StatementCache::Entry::Entry() = default;
StatementCache::Entry::Entry(Entry&&) noexcept = default;
StatementCache::Entry& StatementCache::Entry::operator=(Entry&&) noexcept = default;
StatementCache::Entry::~Entry() = default;

StatementCache::StatementCache(std::size_t capacity) : capacity_(capacity) {}

// Capacity 0 also drops every known text and skeleton, and advancing textsAt_ makes each Seen redo
// its lookup.
void StatementCache::setCapacity(std::size_t capacity) {
  capacity_ = capacity;
  dropBeyond(capacity);
  if (capacity == 0) texts_.clear(), ++textsAt_, skeletons_.clear();
}

void StatementCache::dropBeyond(std::size_t count) {
  while (entries_.size() > count) {
    // Evicts from the back, which holds the least recently used entry, removing its index entry
    // while the node is still alive.
    index_.erase(entries_.back().first);
    entries_.pop_back();
    erased();
  }
}

StatementCache::Entry* StatementCache::find(const std::string& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  // Moves the hit to the front; splicing keeps list iterators valid, so index_ needs no update.
  entries_.splice(entries_.begin(), entries_, found->second);
  return &found->second->second;
}

StatementCache::Entry* StatementCache::entryOf(const KnownText& known) {
  // The cached node is trusted only if no entry has been removed since it was found; otherwise it
  // is looked up again by shapeKey.
  if (known.entryFoundAt_ != droppedAt_) {
    auto found = index_.find(known.shapeKey);
    if (found == index_.end()) return nullptr;
    known.entry_ = found->second;
    known.entryFoundAt_ = droppedAt_;
  }
  entries_.splice(entries_.begin(), entries_, known.entry_);
  return &known.entry_->second;
}

StatementCache::Entry& StatementCache::add(std::string key, Entry entry) {
  entries_.emplace_front(std::move(key), std::move(entry));
  index_.emplace(entries_.front().first, entries_.begin());
  // With capacity 0 the new entry is still kept, so the returned reference stays valid.
  dropBeyond(std::max<std::size_t>(capacity_, 1));  // the entry just added stays
  return entries_.front().second;
}

void StatementCache::forgetWrites() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.writes) {
      index_.erase(it->first);
      it = entries_.erase(it);
      erased();
    } else {
      ++it;
    }
  }
}

void StatementCache::clear() {
  index_.clear();
  entries_.clear();
  erased();
  texts_.clear();
  ++textsAt_;
  skeletons_.clear();
}

const StatementCache::KnownText* StatementCache::findText(const std::string& skeleton) const {
  auto found = texts_.find(skeleton);
  return found == texts_.end() ? nullptr : &found->second;
}

const StatementCache::KnownText* StatementCache::knownOf(Seen& seen) const {
  if (seen.knownFoundAt != textsAt_) {
    seen.known = findText(seen.pattern.skeleton);
    seen.knownFoundAt = textsAt_;
  }
  return seen.known;
}

void StatementCache::addText(std::string skeleton, KnownText known) {
  if (capacity_ == 0) return;
  // When the known texts reach 4 × capacity, the map is emptied all at once rather than evicted
  // one by one: with capacity 50, at 200 texts.
  if (texts_.size() >= 4 * capacity_) texts_.clear();
  texts_.insert_or_assign(std::move(skeleton), std::move(known));
  ++textsAt_;
}

StatementCache::Seen* StatementCache::skeletonOf(std::string_view text, Scratch& scratch) {
  // The first bytes tell the statements of the library apart before any value stands in them; a text
  // whose values begin sooner only finds nothing here. Texts whose first bytes hash alike share a list,
  // matched in one go: the text is looked at once for what no skeleton may hold.
  constexpr std::size_t kPrefix = 24, kSkeletonsPerPrefix = 4;
  const std::size_t prefix = std::hash<std::string_view>()(text.substr(0, kPrefix));
  std::vector<std::unique_ptr<Seen>>& seen = skeletons_[prefix];
  auto toFront = [&](std::size_t k) {
    std::rotate(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(k), seen.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    return seen.front().get();
  };
  std::array<const SkeletonPattern*, kSkeletonsPerPrefix> patterns{};
  for (std::size_t k = 0; k < seen.size(); ++k) patterns[k] = &seen[k]->pattern;
  const std::size_t found = MatchSkeleton(text, std::span(patterns.data(), seen.size()), scratch.literals, scratch.unescaped);
  // A match moves its Seen to the front, so the most recently matched skeleton is tried first next
  // time.
  if (found < seen.size()) return toFront(found);
  std::string skeleton;
  // Text the lexer cannot reduce to a skeleton finds nothing.
  if (!LexSkeleton(text, skeleton, scratch.lexed)) return nullptr;
  for (const Token& literal : scratch.lexed) scratch.literals.push_back(ViewOf(literal));
  // A text the matching leaves to the lexer (a second string with doubled quotes) has a skeleton seen before.
  for (std::size_t k = 0; k < seen.size(); ++k)
    if (seen[k]->pattern.skeleton == skeleton) return toFront(k);
  // A full list drops its last, least recently moved, skeleton.
  if (seen.size() == kSkeletonsPerPrefix) seen.pop_back();
  seen.insert(seen.begin(), std::make_unique<Seen>(Seen{PatternOf(std::move(skeleton))}));
  // Once the number of prefixes exceeds 4 × capacity, every list is dropped except the current
  // one.
  if (skeletons_.size() > 4 * std::max<std::size_t>(capacity_, 1)) {
    std::vector<std::unique_ptr<Seen>> kept = std::move(seen);
    skeletons_.clear();
    return skeletons_.emplace(prefix, std::move(kept)).first->second.front().get();
  }
  return seen.front().get();
}

StatementCache::ScratchLease::ScratchLease(StatementCache& cache)
    : cache_(cache), scratch_(cache.scratchLent_ ? &own_ : &cache.scratch_) {
  cache.scratchLent_ = true;
}

StatementCache::ScratchLease::~ScratchLease() {
  // Only the lease holding the shared scratch clears it and marks it free again.
  if (scratch_ == &own_) return;
  scratch_->literals.clear();
  scratch_->unescaped.clear();
  scratch_->lexed.clear();
  cache_.scratchLent_ = false;
}

}  // namespace quillane::sql
