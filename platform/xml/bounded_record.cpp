/*
 * Gathers one record's text as a reader appends it in pieces, and drops that text once it would
 * pass kTextLimit or once the record is spoiled. Begin starts each record, resets the state and
 * advances the ordinal. StartElement and EndElement track whether appended characters are inside
 * the record's direct Number child. Take closes the record and hands its text over.
 */
#include "platform/xml/bounded_record.h"

#include <utility>

namespace quillane {
namespace {

// A number longer than this is no number of the account set's; enough of it names the record.
constexpr std::size_t kNumberShown = 80;

}  // namespace

void BoundedRecord::Begin(std::int32_t depth) {
  text_.clear();
  number_.clear();
  depth_ = depth;
  ++ordinal_;
  open_ = true;
  overflowed_ = false;
  inNumber_ = false;
  spoiled_.reset();
}

void BoundedRecord::Spoil(Fault fault) {
  if (!spoiled_) spoiled_ = std::move(fault);
  // Swapping with an empty string frees the buffer's capacity, which clear would keep.
  std::string().swap(text_);
}

void BoundedRecord::StartElement(std::int32_t depth, std::string_view localName) {
  // Only a direct child of the open record counts, so a Number nested deeper is not noted.
  inNumber_ = open_ && depth == depth_ + 1 && localName == "Number";
}

void BoundedRecord::EndElement(std::int32_t depth) {
  if (depth == depth_ + 1) inNumber_ = false;
}

void BoundedRecord::Append(std::string_view text, bool isCharacters) {
  // The number is still noted after an overflow, so the refusal can name the record; at most 80
  // characters are kept.
  if (isCharacters && inNumber_ && number_.size() < kNumberShown)
    number_.append(text.substr(0, kNumberShown - number_.size()));
  if (overflowed_ || spoiled_) return;
  // For example, 1,048,000 bytes held plus a 600-byte piece passes 1,048,576, so the record
  // overflows.
  if (text_.size() + text.size() > kTextLimit) {
    overflowed_ = true;
    std::string().swap(text_);
    return;
  }
  text_.append(text);
}

std::string BoundedRecord::Take() {
  open_ = false;
  inNumber_ = false;
  return std::exchange(text_, std::string());
}

std::string BoundedRecord::Name() const {
  std::string text = "#" + std::to_string(ordinal_);
  if (!number_.empty()) text += " (Number:" + number_ + ")";
  return text;
}

std::string BoundedRecord::Identification() const { return Name() + ", > " + std::to_string(kTextLimit) + " bytes"; }

}  // namespace quillane
