// Texts and files whose first bytes libxml2 takes for an encoding it has no converter for (a NUL then
// "<"), or whose declaration names one the bytes do not fit (UTF-7 with a byte it has not), handed to
// every import call of the library: a few bytes, the same padded past the size where a bulk file is read
// in batches, and past the bound of a record, where a page is read twice. Each call returns False with
// one error and writes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/clsExpImp.h"
#include "facade_fixture.h"
#include "platform/xml/bounded_record.h"

namespace quillane::testing {
namespace {

constexpr std::int32_t lCurrency = 3, lDepartment = 6, kAuxProp = 20, kPerCount = 100;

class UnconvertibleInputs : public FacadeTest {};

TEST_F(UnconvertibleInputs, EveryImportCallRefusesThemInOneErrorAndWritesNothing) {
  const std::string start("\0<\0\0", 4);
  const std::pair<const char*, std::string> inputs[] = {
      {"four bytes", start},
      {"past the whole-file size", start + std::string(clsExpImp::kWholeFileLimit, ' ')},
      {"past the bound of a record", start + std::string(BoundedRecord::kTextLimit + 1, ' ')},
      {"UTF-7 with a byte it has not", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><Root VelmoraNameSpace=\"Currency\">\xE9</Root>"},
  };
  struct Call {
    const char* progID;
    const char* member;
    std::int32_t lIO;  // 0: a member that takes no data type
    bool file;
  };
  const Call calls[] = {
      {"Quillane.clsExpImp", "Import", lDepartment, false},
      {"Quillane.clsExpImp", "Import", lCurrency, false},
      {"Quillane.clsExpImp", "Import", kAuxProp, false},
      {"Quillane.clsExpImp", "ImportXMLDataKey", lDepartment, false},
      {"Quillane.clsItemClass", "Import", 0, false},
      {"Quillane.clsExpImp", "ImportPreIOFromFile", lDepartment, true},
      {"Quillane.clsExpImp", "ImportPreIOFromFile", lCurrency, true},
      {"Quillane.clsExpImp", "ImportPreIOFromFile", kAuxProp, true},
      {"Quillane.clsExpImp", "ImportCustIOFromFile", 0, true},
  };
  const std::string target = newAccountSet("target.db");
  const std::string before = rows(target, "SELECT (SELECT COUNT(*) FROM t_Item) || '/' || (SELECT COUNT(*) FROM t_Currency)");
  const std::string file = dir_.file("input.xml");
  for (const auto& [what, input] : inputs) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
    for (const Call& call : calls) {
      SCOPED_TRACE(std::string(what) + ": " + call.progID + "." + call.member + " " + std::to_string(call.lIO));
      // A commercial account set, which takes auxiliary properties too.
      std::vector<Variant> args{props(target, "UserID=16;AcctType=SY;Language=CHS")};
      if (call.lIO != 0) args.push_back(call.lIO);
      else if (call.file) args.push_back("");  // every custom class in the file
      args.push_back(call.file ? file : input);
      if (call.file) args.push_back(kPerCount);
      args.push_back("");
      EXPECT_FALSE(CBool(CreateObject(call.progID)->Call(call.member, args)));
      const std::string error = CStr(args.back());
      EXPECT_FALSE(error.empty());
      // One cause: one line, or the three lines of one error's number, source and description.
      const auto lines = std::count(error.begin(), error.end(), '\n');
      EXPECT_TRUE(lines <= 1 || (error.starts_with("错误号:") && error.find("错误号:", 1) == std::string::npos && lines <= 3))
          << error;
    }
  }
  EXPECT_EQ(rows(target, "SELECT (SELECT COUNT(*) FROM t_Item) || '/' || (SELECT COUNT(*) FROM t_Currency)"), before);
}

}  // namespace
}  // namespace quillane::testing
