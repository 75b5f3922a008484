/*
 * Resolves the names given to --class against the t_ItemClass table of the account set the props
 * string names. ItemClasses reads the id, stored name and shown name of every class but id 0.
 * ItemClassNamesOf then matches each requested name against that list, drops classes named twice
 * (by id) and names passed twice, and joins the result with "|". A failure to read the classes
 * leaves the list empty, so every name goes on unchanged.
 */
#include "tools/quillane/item_classes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "exchange/MParse.h"
#include "exchange/mdlLanguage.h"
#include "exchange/modFunction_connection.h"
#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"

namespace quillane::cli {
namespace {

using mdlLanguage::LoadLangString;

struct ItemClass {
  std::int32_t id;
  std::string stored;
  Variant shown;  // the name in the props string's language, Null when the class has none
};

// The classes of the account set the props string names; none when it cannot be read, which the
// library's own call then reports in its words.
std::vector<ItemClass> ItemClasses(const std::string& props) {
  std::vector<ItemClass> classes;
  ObjectRef cn;
  try {
    MParse::ParseProps(props);
    modFunction::OpenConnection(cn);
    ObjectRef rs = modFunction::GetAnyRecordSet(cn, "SELECT FItemClassID,FName," + MParse::ClassNameColumn() +
                                                        " AS FShownName FROM t_ItemClass WHERE FItemClassID<>0");
    for (; !modFunction::IsEOF(rs); modFunction::MoveNext(rs))
      classes.push_back({CLng(modFunction::FieldValue(rs, "FItemClassID")), CStr(modFunction::FieldValue(rs, "FName")),
                         modFunction::FieldValue(rs, "FShownName")});
    // Any AutomationError, from parsing the props to closing, yields an empty list; an opened
    // connection is closed quietly so the cleanup itself raises nothing.
    modFunction::CallMember(cn, "CloseConn");
  } catch (const AutomationError&) {
    if (cn) modFunction::CallMemberQuietly(cn, "CloseConn");
    return {};
  }
  return classes;
}

}  // namespace

std::string ItemClassNamesOf(const CommandLine& line, const std::string& props, bool bulk) {
  auto names = line.value("class");
  if (!names) throw std::runtime_error(LoadLangString("缺少选项 --class"));
  const std::vector<std::string> requested = Split(*names, "|");
  // An empty list, or any empty piece such as the middle of "A||B", refuses the whole option
  // before the account set is opened.
  if (requested.empty() ||
      std::any_of(requested.begin(), requested.end(), [](const std::string& name) { return name.empty(); }))
    throw std::runtime_error(LoadLangString("选项 --class 含有空的类名：") + "'" + *names + "'");
  if (!bulk && requested.size() > 1)
    throw std::runtime_error(LoadLangString("一页只能带一个自定义核算项目类别，多个类别请用 --bulk：") + *names);

  const std::vector<ItemClass> classes = ItemClasses(props);
  std::vector<std::int32_t> taken;
  std::vector<std::string> passed;
  for (const std::string& name : requested) {
    // Stored names are tried over all classes first, and shown names only when none matches, so a
    // stored name wins over another class's identical shown name; a Null shown name never matches.
    auto it = std::find_if(classes.begin(), classes.end(), [&](const ItemClass& c) { return c.stored == name; });
    if (it == classes.end())
      it = std::find_if(classes.begin(), classes.end(),
                        [&](const ItemClass& c) { return !c.shown.isNull() && CStr(c.shown) == name; });
    std::string asPassed = name;
    if (it != classes.end()) {
      // By either of its names, a class is one class.
      if (std::find(taken.begin(), taken.end(), it->id) != taken.end()) continue;
      taken.push_back(it->id);
      if (bulk && it->shown.isNull())
        throw std::runtime_error(LoadLangString("这个类别没有当前语言的名称，批量文件无法按名称导出它：") + name);
      // A class with stored name S and shown name T, asked for as S or T, goes on as T for a bulk
      // file and as S for a page.
      asPassed = bulk ? CStr(it->shown) : it->stored;
    }
    // A name no class bears is passed as typed, and this check also keeps two equal unknown names,
    // or two names resolving to the same text, from being passed twice.
    if (std::find(passed.begin(), passed.end(), asPassed) == passed.end()) passed.push_back(asPassed);
  }
  std::string resolved;
  for (const std::string& name : passed) resolved += (resolved.empty() ? "" : "|") + name;
  return resolved;
}

}  // namespace quillane::cli
