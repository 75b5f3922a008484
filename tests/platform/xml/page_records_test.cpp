// The record element a page's Root names, read from the head of the page: what the imports compare
// with the type they import before anything of the page is read into records.
#include <gtest/gtest.h>

#include "platform/xml/page_records.h"

namespace quillane {
namespace {

TEST(PageRecordName, IsTheRootsAttributeOrNothing) {
  const std::string records(200000, ' ');
  struct Case {
    const char* what;
    std::string page;
    std::optional<std::string> named;
  };
  const Case cases[] = {
      {"an empty page of another type", "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Customer\"/>", "Customer"},
      {"after a declaration of entities, with other attributes",
       "<!DOCTYPE Root [<!ENTITY e \"x\">]>\n<Root a=\"1\" VelmoraNameSpace=\"Delete\" b=\"&e;\">" + records + "</Root>",
       "Delete"},
      {"a page whose end is broken", "<Root VelmoraNameSpace=\"Department\"><Department>" + records, "Department"},
      {"no attribute", "<Root><Department/></Root>", std::nullopt},
      {"no Root to read", "<?xml version=\"1.0\"?>", std::nullopt},
      {"a few bytes", "<R", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PageRecordName(c.page), c.named) << c.what;
}

}  // namespace
}  // namespace quillane
