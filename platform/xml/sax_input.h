// What the SAX reader keeps of its input to go past a fatal error: the bytes read that the parser may
// not have taken yet, the search in them for the next place where the document may go on, and the
// check of UTF-16 input that the parser makes too late to say where it failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/SAXXMLReader.h"

namespace quillane::sax_detail {

// The input as far as it was read, less what the reader has let go of: bytes [begin(), end()).
class ReaderInput {
 public:
  explicit ReaderInput(std::function<std::string_view()> next) : next_(std::move(next)) {}

  std::int64_t begin() const { return begin_; }
  std::int64_t end() const { return begin_ + static_cast<std::int64_t>(bytes_.size()); }
  // The bytes from offset (at least begin()) to end().
  std::string_view from(std::int64_t offset) const;
  // Reads the next piece onto the end; false once the input has ended.
  bool readMore();
  // Lets go of the bytes before offset.
  void dropBefore(std::int64_t offset);

 private:
  std::function<std::string_view()> next_;
  std::string bytes_;
  std::int64_t begin_ = 0;
  bool ended_ = false;
};

// Markup written in the input's encoding: libxml2's name of it (empty for UTF-8, which it reads
// without an encoder).
class EncodedMarkup {
 public:
  // Nothing when the encoding is one the reader cannot write markup in.
  static std::optional<EncodedMarkup> For(const std::string& encoding);

  // The UTF-8 text in the input's encoding; nothing when it cannot be written in it.
  std::optional<std::string> Encode(std::string_view text) const;
  // What a document in this encoding starts with: a byte-order mark and an XML declaration that names
  // the encoding, so that a parser reads the bytes after it as the input's.
  std::string DocumentStart() const;
  // Bytes per character of markup: a match must start at a multiple of it.
  std::size_t unit() const { return unit_; }

 private:
  std::string encoding_;
  std::size_t unit_ = 1;
};

// The bytes UTF-8 text takes in an encoding of libxml2's name; nothing when it cannot be written in it.
std::optional<std::size_t> EncodedSize(const std::string& encoding, std::string_view utf8);

struct ResumeSearch {
  std::optional<std::size_t> point;  // the index among the points of the one found
  std::int64_t byte = -1;            // where its tag starts
  std::int32_t lineBreaks = 0;       // passed over from the start of the search to there (or to the end)
  std::int32_t counted = 0;          // tags of the counted point passed over
  bool searched = true;              // false: the points cannot be written in the input's encoding
};

// Looks for the first tag of one of points from byte from on, reading on as far as it must and letting
// go of the bytes it has passed; comments, CDATA sections and processing instructions are passed over
// whole. Without a point found the input has ended (or, with searched false, was not looked at).
ResumeSearch FindResumePoint(ReaderInput& input, std::int64_t from, const EncodedMarkup& markup,
                             const std::vector<SAXResumePoint>& points);

// Where the start tag of qName that the parser has read up to `end` begins: the last "<qName" on a
// whole unit in the bytes kept before end (no '<' can stand inside a start tag after its own).
// Nothing when those bytes no longer hold it or the name cannot be written in the input's encoding.
std::optional<std::int64_t> FindTagStartBefore(const ReaderInput& input, std::int64_t end, const EncodedMarkup& markup,
                                                std::string_view qName);

// Checks UTF-16 input piece by piece as it is read, for units that are no character: a surrogate
// without its pair. The parser finds them only when it converts a whole piece, and then says nothing
// of where, or that anything before them in the piece was never reported.
class Utf16Check {
 public:
  // For input in UTF-16 (a byte-order mark or the start of "<?" shows it); nothing for other input.
  static std::optional<Utf16Check> For(std::string_view firstBytes);
  // The offset of the first unit in [begin, end) of input that is no character, checking from where
  // the last call stopped; nothing when all is well up to end (a unit cut by end waits for its rest).
  std::optional<std::int64_t> FirstFault(const ReaderInput& input, std::int64_t end);
  // Where the input may be handed to the parser up to: not into a unit or a pair still incomplete.
  std::int64_t Settled() const { return openSurrogate_ >= 0 ? openSurrogate_ : checked_; }
  // The input is read on from offset, a unit's start, after a fault.
  void GoOnAt(std::int64_t offset);
  // At the end of the input: a high surrogate with nothing after it.
  std::optional<std::int64_t> FaultAtEnd() const;

 private:
  explicit Utf16Check(bool bigEndian) : bigEndian_(bigEndian) {}
  bool bigEndian_;
  std::int64_t checked_ = 0;         // the units before it are checked
  std::int64_t openSurrogate_ = -1;  // a high surrogate waiting for its low one
};

}  // namespace quillane::sax_detail
