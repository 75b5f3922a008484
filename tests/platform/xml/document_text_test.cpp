#include <gtest/gtest.h>

#include "platform/xml/DOMDocument.h"
#include "platform/xml/libxml_support.h"
#include "support/environment.h"
#include "utf16.h"

namespace quillane {
namespace {

// A page's bytes read as text (a page handed to an import) and the same bytes loaded as a file (a bulk
// file small enough to be read whole) must give one document, in every encoding a file may come in, and
// keep each character on its line.
TEST(DocumentTextTest, APagesBytesReadAsTextGiveTheDocumentItsFileGives) {
  const std::string body = "<Root VelmoraNameSpace=\"X\">\n<X><Name>中文 &amp; 英文</Name></X></Root>";
  const std::string declared16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + body;
  auto withoutMark = [](std::string file) { return file.substr(2); };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"UTF-16 LE with a byte-order mark", testing::Utf16LeFile(declared16)},
      {"UTF-16 BE with a byte-order mark", testing::Utf16BeFile(declared16)},
      {"UTF-16 LE without a byte-order mark", withoutMark(testing::Utf16LeFile(declared16))},
      {"UTF-16 BE without a byte-order mark", withoutMark(testing::Utf16BeFile(declared16))},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + body},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body},
      {"GB2312 declared",
       "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Root VelmoraNameSpace=\"X\">\n<X><Name>\xD6\xD0\xCE\xC4 &amp; "
       "\xD3\xA2\xCE\xC4</Name></X></Root>"},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DOMDocument file;
    ASSERT_TRUE(file.load(dir.write("page.xml", c.bytes))) << file.parseError()->reason();
    const std::string text = xml_detail::DocumentText(c.bytes);
    DOMDocument page;
    ASSERT_TRUE(page.loadXML(text)) << page.parseError()->reason();
    EXPECT_EQ(page.selectSingleNode("Root/X/Name")->text(), "中文 & 英文");
    EXPECT_EQ(page.documentElement()->xml(), file.documentElement()->xml());
    EXPECT_NE(text.find("\n<X>"), std::string::npos) << "the record is no longer on the second line of the body";
  }
}

}  // namespace
}  // namespace quillane
