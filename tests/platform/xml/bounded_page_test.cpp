// A page held to the bound of a bulk file's records: the records past it are named and left out, each
// line break of theirs kept so that the records after them stay on their lines, the page otherwise as
// the caller gave it, and a page that needs nothing left out stays as it is.
#include <gtest/gtest.h>

#include "platform/xml/bounded_page.h"
#include "platform/xml/bounded_record.h"

namespace quillane {
namespace {

// Wraps text in an opening and a closing tag of the same name, without attributes or escaping, so
// the text must already be markup. For example, tag("Name", "a") gives "<Name>a</Name>".
std::string tag(const std::string& name, const std::string& text) { return "<" + name + ">" + text + "</" + name + ">"; }

TEST(BoundedPage, TheRecordsPastTheBoundAreNamedAndLeftOut) {
  // A name of exactly BoundedRecord::kTextLimit characters. Each case that puts it whole into a
  // record expects that record refused when the page parses. big.substr(100), 100 characters
  // shorter, is expected to stay within the bound.
  const std::string big(BoundedRecord::kTextLimit, 'B');
  auto department = [](const std::string& number, const std::string& name) {
    return tag("Department", tag("Name", name) + tag("Number", number));
  };
  auto item = [](const std::string& number, const std::string& name) {
    return tag("Item", tag("Name", name) + tag("Number", number));
  };
  auto itemClass = [](const std::string& number, const std::string& name, const std::string& items) {
    return "<ItemClass xmlns=\"urn:c\">" + tag("Name", name) + tag("Number", number) + tag("Type", "0") + items +
           "</ItemClass>";
  };
  const std::string departments = "<Root VelmoraNameSpace=\"Department\">", classes = "<Root VelmoraNameSpace=\"ItemClass\">";
  // An identification is "#", the record's position among the records of its kind, then its Number
  // in parentheses, then this suffix. For example, "#2 (Number:2)" is the second Department, whose
  // Number is 2.
  const std::string past = ", > 1048576 bytes";
  // A 1000-character internal entity. The second department uses it 1100 times, so its text
  // expands to 1,100,000 characters while its bytes in the page stay few. The case expects that
  // record refused, and the declaration kept in the page.
  const std::string entities = "<!DOCTYPE Root [<!ENTITY e \"" + std::string(1000, 'e') + "\">]>";
  struct Case {
    const char* what;
    std::string page;
    std::vector<std::string> refused;
    std::string text;
  };
  // In the first case the refused name ends in "\r\n", and the expected page keeps that break
  // where the record stood, so department 3 stays on its line. In the class case the whole class
  // goes with its items. The last three cases expect no refusals and an empty text.
  const Case cases[] = {
      {"a record with a long name", departments + department("1", "甲") + "\n " + department("2", big + "\r\n") +
                                        department("3", "a &amp; b") + "</Root>",
       {"#2 (Number:2)" + past}, departments + department("1", "甲") + "\n \r\n" + department("3", "a &amp; b") + "</Root>"},
      {"an entity used over and over",
       entities + departments + department("1", "甲") +
           department("2", [] { std::string uses; for (int i = 0; i < 1100; ++i) uses += "&e;"; return uses; }()) +
           "</Root>",
       {"#2 (Number:2)" + past}, entities + departments + department("1", "甲") + "</Root>"},
      {"an item of a class", classes + itemClass("C", "类", item("1", "甲") + item("2", big) + item("3", "丙")) + "</Root>",
       {"#2 (Number:2)" + past}, classes + itemClass("C", "类", item("1", "甲") + item("3", "丙")) + "</Root>"},
      {"a class itself", classes + itemClass("C", big, item("1", "甲")) + itemClass("D", "丁", "") + "</Root>",
       {"#1 (Number:C)" + past}, classes + itemClass("D", "丁", "") + "</Root>"},
      {"records within the bound", departments + department("1", big.substr(100)) + department("2", big.substr(100)) + "</Root>",
       {}, ""},
      {"a page that is no document", departments + department("1", big) + "<Department>", {}, ""},
      {"a page within the bound", departments + department("1", "甲") + "</Root>", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoundedPage bounded = BoundPage(c.page);
    std::vector<std::string> refused;
    // Only each refusal's identification is compared, in the order BoundPage gave them.
    for (const BoundedPage::Refusal& refusal : bounded.refused) refused.push_back(refusal.identification);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(bounded.text, c.text);
  }
}

}  // namespace
}  // namespace quillane
