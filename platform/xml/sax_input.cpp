/*
 * Keeps a sliding window of the input read so far and searches it after a fatal parse error, with
 * markup encoded through libxml2 into the input's encoding. ReaderInput pulls pieces on demand and
 * lets go of bytes before a given offset. Cursor walks that window a unit at a time for
 * FindResumePoint, which skips comments, CDATA sections and processing instructions whole and
 * counts line breaks as it goes. FindTagStartBefore looks backward in what is still kept.
 * Utf16Check scans two-byte units across calls, carrying a pending high surrogate from one call to
 * the next.
 */
#include "platform/xml/sax_input.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>

namespace quillane::sax_detail {

std::string_view ReaderInput::from(std::int64_t offset) const {
  // An offset below begin_ is clamped to begin_, so bytes already dropped are skipped silently; an
  // offset past end() makes substr throw std::out_of_range.
  return std::string_view(bytes_).substr(static_cast<std::size_t>(std::max(offset, begin_) - begin_));
}

bool ReaderInput::readMore() {
  if (ended_) return false;
  std::string_view piece = next_();
  // An empty piece marks the end, and ended_ stays set, so next_ is never called again after that.
  if (piece.empty()) ended_ = true;
  bytes_.append(piece);
  return !ended_;
}

void ReaderInput::dropBefore(std::int64_t offset) {
  if (offset <= begin_) return;
  // Clamped to the bytes held, so begin_ moves only by what was really erased: with begin 100, 10
  // bytes held and offset 120, 10 bytes go and begin becomes 110.
  const std::size_t dropped = std::min(static_cast<std::size_t>(offset - begin_), bytes_.size());
  bytes_.erase(0, dropped);
  begin_ += static_cast<std::int64_t>(dropped);
}

namespace {

struct HandlerClose {
  void operator()(xmlCharEncodingHandler* h) const { xmlCharEncCloseFunc(h); }
};
struct BufferFree {
  void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};

// Matches by prefix: "UTF-16", "UTF-16LE" and "UTF-16BE" all count.
bool isUtf16(const std::string& encoding) { return encoding.rfind("UTF-16", 0) == 0; }

}  // namespace

std::optional<EncodedMarkup> EncodedMarkup::For(const std::string& encoding) {
  EncodedMarkup markup;
  markup.encoding_ = encoding;
  std::optional<std::string> lt = markup.Encode("<");
  // The unit is the byte length of an encoded "<"; an encoding that writes it as nothing is
  // refused.
  if (!lt || lt->empty()) return std::nullopt;
  markup.unit_ = lt->size();
  return markup;
}

std::optional<std::string> EncodedMarkup::Encode(std::string_view text) const {
  // UTF-8, or no name, needs no converter and returns the text as given.
  if (encoding_.empty() || encoding_ == "UTF-8") return std::string(text);
  std::unique_ptr<xmlCharEncodingHandler, HandlerClose> handler(xmlFindCharEncodingHandler(encoding_.c_str()));
  std::unique_ptr<xmlBuffer, BufferFree> in(xmlBufferCreate()), out(xmlBufferCreate());
  if (!handler || !in || !out) return std::nullopt;
  xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
  // Fails when the converter reports an error or leaves input unconverted, that is, when some
  // character cannot be written in the encoding.
  if (xmlCharEncOutFunc(handler.get(), out.get(), in.get()) < 0 || xmlBufferLength(in.get()) != 0) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                    static_cast<std::size_t>(xmlBufferLength(out.get())));
  // The plain "UTF-16" writer starts with a byte-order mark of its own.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) bytes.erase(0, 2);
  return bytes;
}

std::string EncodedMarkup::DocumentStart() const {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"" + (encoding_.empty() ? "UTF-8" : encoding_) + "\"?>";
  if (!isUtf16(encoding_)) return *Encode(declaration);
  // The parser tells UTF-16 by its byte-order mark before it reads any declaration.
  const bool bigEndian = encoding_ == "UTF-16BE";
  // Plain "UTF-16" and "UTF-16LE" both get the FF FE mark and a little-endian declaration; only
  // "UTF-16BE" gets FE FF.
  return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + *EncodedMarkup::For(bigEndian ? "UTF-16BE" : "UTF-16LE")->Encode(declaration);
}

std::optional<std::size_t> EncodedSize(const std::string& encoding, std::string_view utf8) {
  if (!isUtf16(encoding)) {
    std::optional<EncodedMarkup> markup = EncodedMarkup::For(encoding);
    std::optional<std::string> bytes = markup ? markup->Encode(utf8) : std::nullopt;
    return bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt;
  }
  // Two bytes a character, four for one past the first plane (a lead byte of four).
  std::size_t size = 0;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Only lead and ASCII bytes are counted, never continuation bytes: "a€" plus a four-byte emoji
    // is 8 UTF-8 bytes and comes to 2+2+4 = 8.
    if ((byte & 0xC0) != 0x80) size += byte >= 0xF0 ? 4 : 2;
  }
  return size;
}

namespace {

// The markup the search needs, in the input's encoding.
struct Needles {
  struct Tag {
    std::string open;                     // "<name" or "</name"
    std::vector<std::string> followedBy;  // what may come right after it
  };
  std::string lt, lineBreak, commentOpen, commentClose, cdataOpen, cdataClose, piOpen, piClose;
  std::vector<Tag> tags;  // one per point
  // Used as the Cursor's keep size, so bytes that a startsWith at the cursor still needs are never
  // dropped.
  std::size_t longest = 0;
};

std::optional<Needles> needlesFor(const EncodedMarkup& markup, const std::vector<SAXResumePoint>& points) {
  Needles n;
  bool ok = true;
  auto enc = [&](std::string_view text) {
    std::optional<std::string> bytes = markup.Encode(text);
    // A failed piece is recorded in ok but still yields an empty string, so the build finishes and
    // fails once at the end.
    ok = ok && bytes && !bytes->empty();
    std::string result = bytes.value_or(std::string());
    n.longest = std::max(n.longest, result.size());
    return result;
  };
  n.lt = enc("<");
  n.lineBreak = enc("\n");
  n.commentOpen = enc("<!--");
  n.commentClose = enc("-->");
  n.cdataOpen = enc("<![CDATA[");
  n.cdataClose = enc("]]>");
  n.piOpen = enc("<?");
  n.piClose = enc("?>");
  // Blanks, with ">" and "/" added per tag, are what may end a tag's name, so a longer name
  // sharing the prefix is not taken.
  const std::vector<std::string> blanks = {enc(" "), enc("\t"), enc("\r"), enc("\n")};
  for (const SAXResumePoint& point : points) {
    Needles::Tag tag{enc((point.endTag ? "</" : "<") + point.qName), blanks};
    tag.followedBy.push_back(enc(">"));
    // Only a start tag may be closed at once by "/", as in an empty element.
    if (!point.endTag) tag.followedBy.push_back(enc("/"));
    // Leaves room behind the cursor for the tag and the character checked right after it.
    n.longest = std::max(n.longest, tag.open.size() + markup.unit() * 4);
    n.tags.push_back(std::move(tag));
  }
  if (!ok) return std::nullopt;
  return n;
}

// Walks the input a unit at a time from a byte on, reading more as it goes and letting go of what lies
// well behind it.
class Cursor {
 public:
  Cursor(ReaderInput& input, std::int64_t at, std::size_t unit, std::size_t keep)
      : input_(input), at_(at), unit_(unit), keep_(keep) {}
  std::int64_t at() const { return at_; }
  // Whether the bytes at the cursor start with text: false also when the input ends first.
  bool startsWith(std::string_view text, std::size_t past = 0) {
    while (input_.end() < at_ + static_cast<std::int64_t>(past + text.size()))
      if (!input_.readMore()) return false;
    return input_.from(at_ + static_cast<std::int64_t>(past)).starts_with(text);
  }
  // Moves on by bytes; false at the end of the input.
  bool advance(std::size_t bytes) {
    at_ += static_cast<std::int64_t>(bytes);
    // Keeps keep_ bytes behind the new position and drops everything before them.
    input_.dropBefore(at_ - static_cast<std::int64_t>(keep_));
    // A whole unit must exist at the new position; otherwise the input has ended.
    while (input_.end() < at_ + static_cast<std::int64_t>(unit_))
      if (!input_.readMore()) return false;
    return true;
  }
  // Moves on to the start of the next occurrence of text, counting line breaks; false at the end.
  bool seek(std::string_view text, std::int32_t& lineBreaks, std::string_view lineBreak) {
    for (;;) {
      if (startsWith(text)) return true;
      // A line break is counted once per position, since each unit is visited once before
      // advancing.
      if (startsWith(lineBreak)) ++lineBreaks;
      if (!advance(unit_)) return false;
    }
  }

 private:
  ReaderInput& input_;
  std::int64_t at_;
  std::size_t unit_, keep_;
};

}  // namespace

ResumeSearch FindResumePoint(ReaderInput& input, std::int64_t from, const EncodedMarkup& markup,
                             const std::vector<SAXResumePoint>& points) {
  ResumeSearch found;
  std::optional<Needles> needles = needlesFor(markup, points);
  if (!needles) {
    found.searched = false;
    return found;
  }
  const std::size_t unit = markup.unit();
  // Markup starts on a whole unit of the encoding, counted from the first byte.
  from = std::max(from, input.begin());
  // Rounds up to a multiple of unit: with unit 2 and from 7, the search starts at 8.
  from += (unit - static_cast<std::size_t>(from) % unit) % unit;
  Cursor cursor(input, from, unit, needles->longest);
  // advance(0) reads until one unit is at the start without moving; an input that ends first gives
  // an empty result.
  if (input.end() < from + static_cast<std::int64_t>(unit) && !cursor.advance(0)) return found;
  auto skipTo = [&](const std::string& close) { return cursor.seek(close, found.lineBreaks, needles->lineBreak) && cursor.advance(close.size()); };
  for (;;) {
    if (!cursor.seek(needles->lt, found.lineBreaks, needles->lineBreak)) return found;
    // These are tested before the tags because each also starts with "<"; the matching close is
    // then sought past it.
    const std::string* close = cursor.startsWith(needles->commentOpen) ? &needles->commentClose
                               : cursor.startsWith(needles->cdataOpen)  ? &needles->cdataClose
                               : cursor.startsWith(needles->piOpen)     ? &needles->piClose
                                                                        : nullptr;
    if (close) {
      if (!skipTo(*close)) return found;
      continue;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Needles::Tag& tag = needles->tags[i];
      // The tag counts only when one of its followers comes right after its name.
      if (!cursor.startsWith(tag.open)) continue;
      const bool whole = std::any_of(tag.followedBy.begin(), tag.followedBy.end(),
                                     [&](const std::string& next) { return cursor.startsWith(next, tag.open.size()); });
      if (!whole) continue;
      // Counted points are tallied and passed over; the first uncounted match ends the search at
      // its "<".
      if (points[i].counted) {
        ++found.counted;
        // Stops at the first matching point so one tag is counted once.
        break;
      }
      found.point = i;
      found.byte = cursor.at();
      return found;
    }
    if (!cursor.advance(unit)) return found;
  }
}

std::optional<std::int64_t> FindTagStartBefore(const ReaderInput& input, std::int64_t end, const EncodedMarkup& markup,
                                                std::string_view qName) {
  const std::optional<std::string> open = markup.Encode("<" + std::string(qName));
  if (!open || end <= input.begin()) return std::nullopt;
  const std::string_view kept = input.from(input.begin()).substr(0, static_cast<std::size_t>(end - input.begin()));
  // Searches backward from the end; at 0 the loop stops rather than computing at - 1 on an
  // unsigned value.
  for (std::size_t at = kept.rfind(*open); at != std::string_view::npos; at = at == 0 ? std::string_view::npos : kept.rfind(*open, at - 1)) {
    const std::int64_t byte = input.begin() + static_cast<std::int64_t>(at);
    // A match off the unit grid, counted from byte 0, is a split of other characters and is
    // skipped.
    if (byte % static_cast<std::int64_t>(markup.unit()) == 0) return byte;
  }
  return std::nullopt;
}

std::optional<Utf16Check> Utf16Check::For(std::string_view firstBytes) {
  // A mark or "<?" with zero high bytes after each character means little-endian.
  if (firstBytes.starts_with("\xFF\xFE") || firstBytes.starts_with(std::string_view("<\0?\0", 4)))
    return Utf16Check(false);
  if (firstBytes.starts_with("\xFE\xFF") || firstBytes.starts_with(std::string_view("\0<\0?", 4)))
    return Utf16Check(true);
  return std::nullopt;
}

std::optional<std::int64_t> Utf16Check::FirstFault(const ReaderInput& input, std::int64_t end) {
  std::string_view bytes = input.from(checked_);
  // Steps whole units only; an odd byte at end waits for the next call.
  for (; checked_ + 2 <= end; checked_ += 2, bytes.remove_prefix(2)) {
    // hi is the high-order byte of the unit: the first byte in big-endian, the second in
    // little-endian.
    const auto hi = static_cast<unsigned char>(bytes[bigEndian_ ? 0 : 1]);
    const bool high = hi >= 0xD8 && hi <= 0xDB, low = hi >= 0xDC && hi <= 0xDF;
    // State is left as it is on a fault, so the caller must call GoOnAt before checking further.
    if (openSurrogate_ >= 0 && !low) return openSurrogate_;
    if (openSurrogate_ < 0 && low) return checked_;
    // A high surrogate is held until the next unit shows whether its low one follows.
    openSurrogate_ = high ? checked_ : -1;
  }
  return std::nullopt;
}

void Utf16Check::GoOnAt(std::int64_t offset) {
  checked_ = offset;
  // Clearing the pending surrogate keeps the fault just reported from being found again.
  openSurrogate_ = -1;
}

std::optional<std::int64_t> Utf16Check::FaultAtEnd() const {
  if (openSurrogate_ >= 0) return openSurrogate_;
  return std::nullopt;
}

}  // namespace quillane::sax_detail
