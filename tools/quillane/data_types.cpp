/*
 * Maps the name given to --type onto the facade's ItemObject value by a linear search of
 * kDataTypes. It also lists the table's names, which the error for an unknown name quotes.
 */
#include "tools/quillane/data_types.h"

#include <stdexcept>

#include "exchange/mdlLanguage.h"
#include "tools/quillane/data_type_table.h"

namespace quillane::cli {

std::int32_t DataTypeOf(const CommandLine& line) {
  auto name = line.value("type");
  if (!name) throw std::runtime_error(mdlLanguage::LoadLangString("缺少选项 --type"));
  // The first entry whose name equals the option wins, so a duplicated name in the table could
  // only ever yield its earlier value.
  for (const auto& type : kDataTypes)
    if (*name == type.name) return type.lIO;
  throw std::runtime_error(mdlLanguage::LoadLangString("未知的数据类型：") + *name + " (" +
                           mdlLanguage::LoadLangString("可用的数据类型：") + DataTypeNames() + ")");
}

std::string DataTypeNames() {
  std::string names;
  // The separator goes before every name but the first: for three names a, b, c the result is "a,
  // b, c".
  for (const auto& type : kDataTypes) names += (names.empty() ? "" : ", ") + std::string(type.name);
  return names;
}

}  // namespace quillane::cli
