/*
 * Tests TrzRecord, TrzRecords and TrzGlobal. TrzRecord keys match in any case, keep the spelling
 * and position they were first given, and are reached by 1-based position. TrzRecords holds
 * entries in order, with 1-based Item and 0-based RecordAt. TrzGlobal covers NullToDefault and a
 * registry reader. Several tests call the same members by name through ObjectRef, checking that
 * late binding reaches the same object and raises numbered errors.
 */
#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/registry/registry.h"
#include "platform/xml/TrzGlobal.h"
#include "platform/xml/TrzRecord.h"
#include "platform/xml/TrzRecords.h"
#include "support/automation_test.h"
#include "support/environment.h"

namespace quillane {
namespace {

using testing::CallByName;
using testing::ErrorOf;

TEST(TrzRecordTest, KeysKeepTheirFirstSpellingAndPositionAndIgnoreCase) {
  TrzRecord r;
  r.SetValue("Name", "a");
  r.SetValue("Number", "01");
  r.SetValue("FId", std::int32_t{7});
  // The existing key matches in another case, so only the value changes: the key stays spelled
  // "Name" and first of the three.
  r.SetValue("NAME", "b");  // replaces in place, keeps "Name" first

  ASSERT_EQ(r.Count(), 3);
  EXPECT_EQ(r.Key(1), "Name");
  EXPECT_EQ(r.Key(2), "Number");
  EXPECT_EQ(r.Key(3), "FId");
  EXPECT_EQ(r.Item("name"), Variant("b"));
  EXPECT_EQ(r.Item("FID"), Variant(std::int32_t{7}));
  EXPECT_TRUE(r.Exists("fid"));
  EXPECT_FALSE(r.Exists("UUID"));
  // Find gives a pointer to the value, or nullptr for a missing key instead of the error Item
  // raises.
  ASSERT_NE(r.Find("NUMBER"), nullptr);
  EXPECT_EQ(*r.Find("NUMBER"), Variant("01"));
  EXPECT_EQ(r.Find("UUID"), nullptr);
}

// Keys alike in length and in their first, middle and last letters are still two keys, and in a record
// of many keys each is found under any spelling of its case, however it was added.
TEST(TrzRecordTest, KeysThatLookAlikeStayApartInRecordsOfManyKeys) {
  TrzRecord alike;
  // "Ab_cD", "Ae_fD" and "aX_yd" share length and their first, middle and last letters, yet each
  // must stay a key of its own.
  alike.SetValue("Ab_cD", "first");
  EXPECT_FALSE(alike.Exists("Ae_fD"));
  alike.SetValue("Ae_fD", "second");
  alike.AppendNewKey("aX_yd", "third");
  ASSERT_EQ(alike.Count(), 3);
  EXPECT_EQ(alike.Item("AB_CD"), Variant("first"));
  EXPECT_EQ(alike.Item("ae_fd"), Variant("second"));
  EXPECT_EQ(alike.Item("AX_YD"), Variant("third"));

  TrzRecord many;
  for (int k = 0; k < 600; ++k) {
    // Keys are added alternately by SetValue and AppendNewKey. The next loop sets all 600 again
    // under upper-case spellings, so the count stays 600 and Key(k + 1) keeps the "Key" spelling.
    if (k % 2) many.SetValue("Key" + std::to_string(k), std::int32_t{k});
    else many.AppendNewKey("Key" + std::to_string(k), std::int32_t{k});
  }
  for (int k = 0; k < 600; ++k) many.SetValue("KEY" + std::to_string(k), std::int32_t{k + 1});
  ASSERT_EQ(many.Count(), 600);
  for (int k = 0; k < 600; ++k) {
    ASSERT_EQ(many.Item("key" + std::to_string(k)), Variant(std::int32_t{k + 1})) << k;
    ASSERT_EQ(many.Key(k + 1), "Key" + std::to_string(k));
  }
  EXPECT_FALSE(many.Exists("Key600"));
}

TEST(TrzRecordTest, GetValueGivesTheDefaultOnlyForAMissingKey) {
  TrzRecord r;
  // The key exists with a null value, so GetValue returns that null, not the default.
  r.SetValue("Remark", Variant::null());
  EXPECT_EQ(r.GetValue("UUID", ""), Variant(""));
  EXPECT_TRUE(r.GetValue("Remark", "x").isNull());
}

TEST(TrzRecordTest, MissingKeyAndBadPositionRaiseErrorsNamingThem) {
  TrzRecord r;
  r.SetValue("Name", "a");
  AutomationError missing = ErrorOf([&] { r.Item("Number"); });
  EXPECT_EQ(missing.number, 5);
  EXPECT_NE(missing.description.find("Number"), std::string::npos);
  // Positions run from 1 to Count, so on a one-key record both 0 and 2 raise number 9.
  EXPECT_EQ(ErrorOf([&] { r.Key(0); }).number, 9);
  EXPECT_EQ(ErrorOf([&] { r.Key(2); }).number, 9);
}

TEST(TrzRecordTest, NestedRecordsAndVectorsAreToldApartFromValues) {
  auto parent = std::make_shared<TrzRecord>();
  auto codes = std::make_shared<TrzRecords>();
  TrzRecord r;
  r.SetObject("Parent", parent);
  r.SetObject("BarCodes", codes);
  r.SetValue("Name", "a");

  EXPECT_EQ(r.GetRecord("parent"), parent);
  EXPECT_EQ(r.GetVector("barcodes"), codes);
  // Asking GetRecord for a plain value or a vector, or GetVector for a missing key, gives nullptr
  // rather than an error.
  EXPECT_EQ(r.GetRecord("Name"), nullptr);
  EXPECT_EQ(r.GetRecord("BarCodes"), nullptr);
  EXPECT_EQ(r.GetVector("Missing"), nullptr);
}

TEST(TrzRecordsTest, KeepsEntriesInOrderWithOneBasedPositions) {
  TrzRecords v;
  auto first = std::make_shared<TrzRecord>();
  v.Add(Variant(first));
  v.Add("an error text");
  ASSERT_EQ(v.Count(), 2);
  // RecordAt counts from 0 and Item from 1; RecordAt gives nullptr for an entry that is not a
  // record.
  EXPECT_EQ(v.RecordAt(0), first);
  EXPECT_EQ(v.RecordAt(1), nullptr);
  EXPECT_EQ(v.Item(2), Variant("an error text"));
  EXPECT_EQ(ErrorOf([&] { v.Item(3); }).number, 9);
}

TEST(TrzRecordTest, LateBoundMembersReachTheSameRecord) {
  auto r = std::make_shared<TrzRecord>();
  ObjectRef o = r;
  CallByName(o, "SetValue", {"Number", "01"});
  CallByName(o, "SetObject", {"Parent", Variant(std::make_shared<TrzRecord>())});
  EXPECT_EQ(CallByName(o, "Exists", {"NUMBER"}), Variant(true));
  EXPECT_EQ(CallByName(o, "GetValue", {"UUID", "none"}), Variant("none"));
  // Count is read as a property; the two keys are Number and Parent.
  EXPECT_EQ(o->Get("Count"), Variant(std::int32_t{2}));
  std::vector<Variant> key{std::int32_t{1}};
  EXPECT_EQ(o->Invoke("Key", InvokeKind::Get, key), Variant("Number"));
  std::vector<Variant> item{"number"};
  EXPECT_EQ(o->Invoke("Item", InvokeKind::Get, item), Variant("01"));
  // Per these expectations, a text passed where SetObject takes an object raises 13, and GetValue
  // without its default raises 449.
  EXPECT_EQ(ErrorOf([&] { CallByName(o, "SetObject", {"Parent", "text"}); }).number, 13);
  EXPECT_EQ(ErrorOf([&] { CallByName(o, "GetValue", {"UUID"}); }).number, 449);
}

TEST(TrzGlobalTest, NullBecomesTheDefaultAndEverythingElseStays) {
  EXPECT_EQ(TrzGlobal::NullToDefault(Variant::null(), ""), Variant(""));
  EXPECT_EQ(TrzGlobal::NullToDefault(Variant(std::int32_t{0}), ""), Variant(std::int32_t{0}));
  // Only null is replaced: 0 stays 0, and the empty Variant() stays empty.
  EXPECT_TRUE(TrzGlobal::NullToDefault(Variant(), "x").isEmpty());
}

TEST(TrzGlobalTest, RegistryReaderGivesValuesDefaultsAndKeyTests) {
  testing::TempDir dir;
  // The registry is kept in an INI file that this variable names, for the test's scope.
  testing::ScopedEnv registryFile("QUILLANE_REGISTRY", dir.file("registry.ini"));
  registry::WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMORA\\ZIVOVIZIRADE", "path", "/opt/velmora");

  auto global = std::make_shared<TrzGlobal>();
  auto reader = global->Registry();
  // Registry is expected to return the same reader on each call.
  EXPECT_EQ(reader, global->Registry());
  // Key paths and value names match in any case: "Velmora" finds "VELMORA", and "Path" finds
  // "path".
  EXPECT_EQ(reader->ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\ZIVOVIZIRADE", "Path", ""),
            Variant("/opt/velmora"));
  EXPECT_EQ(reader->ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMORA\\ZIVOVIZIRADE", "other", std::int32_t{3}),
            Variant(std::int32_t{3}));
  EXPECT_TRUE(reader->KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMORA"));
  // An ancestor of a written key exists; a key never written does not.
  EXPECT_FALSE(reader->KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMORA\\ZIVOVIZIRADE\\ConFlict"));

  // The same through late binding, as a component would call it.
  ObjectRef late = global->Get("TrzRegistry").object();
  EXPECT_EQ(CallByName(late, "ReadValue", {"HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMORA\\ZIVOVIZIRADE", "path", ""}),
            Variant("/opt/velmora"));
  EXPECT_EQ(CallByName(late, "KeyExists", {"HKEY_LOCAL_MACHINE\\SOFTWARE"}), Variant(true));
}

}  // namespace
}  // namespace quillane
