#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/clsDataKey.h"
#include "exchange/mdlLanguage.h"
#include "platform/automation/error_text.h"
#include "platform/xml/DOMDocument.h"
#include "tools/quillane/commands.h"
#include "tools/quillane/data_types.h"
#include "tools/quillane/documents.h"
#include "tools/quillane/facade.h"
#include "tools/quillane/props.h"
#include "tools/quillane/report.h"

namespace quillane::cli {
namespace {

using mdlLanguage::LoadLangString;

// Refuses a key whose Remark names another data type, which would delete nothing here and still
// succeed. The line quotes a caption of any length as an error quotes a value.
void RefuseKeysOfAnotherType(const std::string& page, std::int32_t lIO, const std::string& path) {
  const std::string expected = DataKeyCaption(lIO);
  if (expected.empty()) return;
  DOMDocument document;
  document.loadXML(page);
  auto keys = document.documentElement()->selectNodes("/Root/Delete");
  for (std::int32_t i = 0; i < keys->length(); ++i) {
    auto remark = keys->item(i)->selectNodes("Remark");
    if (remark->length() == 0) continue;
    const std::string caption = remark->item(0)->text();
    if (caption != expected)
      throw std::runtime_error(path + ": " + LoadLangString("删除关键字属于另一个数据类型：") +
                               ShownInError(LoadLangString(caption)) + " (" + LoadLangString("应为：") +
                               LoadLangString(expected) + ")");
  }
}

}  // namespace

int ImportKeys(const CommandLine& line) {
  std::string props = PropsOf(line);
  std::int32_t lIO = DataTypeOf(line);
  auto in = line.value("in");
  if (!in) throw std::runtime_error(LoadLangString("缺少选项 --in"));
  const std::string page = ReadPage(*in);
  RefuseKeysOfAnotherType(page, lIO, *in);
  // Every record of the page is a key read, whatever the library made of it.
  const std::int32_t keys = PageRecords(page);
  std::vector<Variant> args{props, lIO, page, std::string()};
  ObjectRef facade = MakeFacade(line);
  const bool ok = CBool(facade->Call("ImportXMLDataKey", args));
  const std::string error = CStr(args[3]);
  const modFunction::ImportCounts counts = ImportCountsOf(facade);
  PrintErrors(ok ? error : FailureText(error, "ImportXMLDataKey"));
  // What the library did with each key: a key deleted its record (imported), found none to delete in
  // this account set (no failure, but nothing happened either), or failed; each key is a transaction of
  // its own. A call that failed as a whole did nothing with any.
  const std::int32_t withoutRecord = counts.SkippedTotal();
  std::cerr << "keys read: " << keys << '\n';
  if (ok || counts.imported + withoutRecord + counts.failed > 0 || !counts.stoppedBy.empty())
    std::cerr << "keys imported: " << counts.imported << "\nkeys without a record: " << withoutRecord
              << "\nkeys failed: " << counts.failed << '\n';
  if (!counts.stoppedBy.empty()) std::cerr << "import stopped by a storage fault: " << counts.stoppedBy << '\n';
  if (ok) return 0;
  return counts.failed > 0 && counts.stoppedBy.empty() && !counts.refused ? 2 : 1;
}

}  // namespace quillane::cli
