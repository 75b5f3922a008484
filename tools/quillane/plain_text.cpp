#include "tools/quillane/plain_text.h"

#include <string_view>
#include <utility>

#include "exchange/mdlLanguage.h"

namespace quillane::cli {
namespace {

using mdlLanguage::LoadLangString;

bool details = false;

// Library texts whose plain line the program words itself: the library's text stays as it was
// written, a slip of the pen included.
constexpr std::pair<const char*, const char*> kReworded[] = {
    {"只有商业业账套才支持商品辅助属性的导入导出!", "只有商业账套才支持商品辅助属性的导入导出!"},
};

std::string Reworded(std::string line) {
  for (const auto& [library, program] : kReworded)
    if (line == LoadLangString(library)) return LoadLangString(program);
  return line;
}

// The lead byte of a UTF-8 character at or above U+2E80: the CJK scripts, their punctuation and the
// full-width forms, which the library's captions are written in.
bool StartsWide(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 0xE3) return true;
  return byte == 0xE2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0xBA;
}

std::size_t CharLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

std::string_view After(std::string_view line, const std::string& label) {
  const std::size_t at = line.find(label);
  return at == std::string_view::npos ? std::string_view() : line.substr(at + label.size());
}

struct Block {
  std::string heading, description;
  std::string Line() const {
    std::string_view head = heading;
    // "... failed!" ends a heading; the description follows it on the same line.
    while (head.ends_with('!') || head.ends_with(':') || head.ends_with(' ')) head.remove_suffix(1);
    if (head.ends_with("！")) head.remove_suffix(std::string_view("！").size());
    // The heading of the clashes of an import names the class it found them in.
    if (description.empty())
      return heading.starts_with(LoadLangString("基础资料类别[")) ? TranslatedCaptions(heading) : heading;
    if (head.empty()) return description;
    return TranslatedCaptions(std::string(head)) + ": " + description;
  }
};

}  // namespace

void ShowDetails(bool shown) { details = shown; }
bool DetailsShown() { return details; }

std::string TranslatedCaptions(const std::string& line) {
  std::string out;
  int depth = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (depth == 0 && StartsWide(line, i)) {
      std::size_t end = i;
      while (end < line.size() && StartsWide(line, end)) end += CharLength(static_cast<unsigned char>(line[end]));
      // "核算项目--客户": a caption may join two words with hyphens.
      while (end + 2 < line.size() && line.compare(end, 2, "--") == 0 && StartsWide(line, end + 2)) {
        end += 2;
        while (end < line.size() && StartsWide(line, end)) end += CharLength(static_cast<unsigned char>(line[end]));
      }
      out += LoadLangString(line.substr(i, end - i));
      i = end;
      continue;
    }
    if (line[i] == '(') ++depth;
    if (line[i] == ')' && depth > 0) --depth;
    out += line[i++];
  }
  return out;
}

std::vector<std::string> PlainLines(const std::string& text) {
  const std::string number = LoadLangString("错误号:"), source = LoadLangString("错误源:"),
                    description = LoadLangString("错误描述:"), statement = LoadLangString("执行错误的SQL语句:"),
                    readerDescription = LoadLangString("  错误描述：");
  std::vector<std::string> lines;
  auto add = [&](std::string line) {
    line = Reworded(std::move(line));
    if (!line.empty() && (lines.empty() || lines.back() != line)) lines.push_back(std::move(line));
  };
  Block block;
  bool inStatement = false;  // a statement may run over several lines, up to the blank line after it
  auto flush = [&] {
    add(block.Line());
    block = {};
  };
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) {
      inStatement = false;
      continue;
    }
    if (line.starts_with(statement)) {
      inStatement = true;
      continue;
    }
    if (inStatement || line.starts_with(source)) continue;
    if (line.starts_with(number)) {
      // An error block inside a record's block (a class's item that failed, within the class): one
      // failure, told on one line as the outer record, the inner one and the cause.
      if (!block.description.empty() && !block.heading.empty()) {
        block = Block{block.Line(), {}};
        continue;
      }
      if (!block.description.empty()) flush();
      continue;
    }
    if (line.starts_with(description)) {
      block.description = line.substr(description.size());
      continue;
    }
    if (std::string_view reader = After(line, readerDescription); !reader.empty()) {
      flush();
      add(std::string(reader));
      continue;
    }
    // A line of its own: the heading of the next record's error, or a whole message.
    flush();
    block.heading = line;
  }
  flush();
  return lines;
}

}  // namespace quillane::cli
