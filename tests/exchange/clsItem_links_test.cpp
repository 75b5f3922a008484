// The link codecs: identifiers packed as LinkRefs and matched back in the target account set.
#include "exchange/clsItem_links.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "item_engine_fake.h"
#include "platform/automation/automation.h"
#include "platform/sql/errors.h"
#include "support/automation_test.h"

namespace quillane::testing {
namespace {

// One record of each kind that links reach, with a few that the departures need: an item whose UUID is
// empty, entries whose names repeat under other numbers, texts with quotes.
constexpr const char* kLinkedRows =
    "INSERT INTO t_SubMessage (FInterID,FTypeID,FID,FName,UUID) VALUES (101,1,'01','男','A-101')\r\n"
    "INSERT INTO t_SubMessage (FInterID,FTypeID,FID,FName,UUID) VALUES (102,1,'02','女','A-102')\r\n"
    "INSERT INTO t_SubMessage (FInterID,FTypeID,FID,FName,UUID) VALUES (103,2,'03','O''Neil','A-103')\r\n"
    "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (201,2,'01','销售部','I-201')\r\n"
    "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (202,3,'E1','Alice','I-202')\r\n"
    "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (203,3,'E2','Nobody','')\r\n"
    "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (204,3,'E''3','Bob''s','I-204')\r\n"
    "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (501,5,'S01','主仓','I-501')\r\n"
    "INSERT INTO t_StockPlaceGroup (FSPGroupID,FNumber,FName,UUID) VALUES (301,'G1','货区','SG-301')\r\n"
    "INSERT INTO t_Account (FAccountID,FNumber,FName,UUID) VALUES (401,'1001','现金','AC-401')\r\n"
    "INSERT INTO t_Currency (FCurrencyID,FNumber,FName,UUID) VALUES (411,'RMB','人民币','CU-411')\r\n"
    "INSERT INTO t_Settle (FItemID,FNumber,FName,UUID) VALUES (421,'JS01','现金结算','SE-421')\r\n"
    "INSERT INTO ICQCScheme (FInterID,FBillNo,FSchemeName,UUID) VALUES (431,'QC01','全检','QC-431')\r\n"
    "INSERT INTO t_Routing (FInterID,FBillNo,FRoutingName,UUID) VALUES (441,'RT01','装配线','RT-441')\r\n"
    "INSERT INTO t_WorkType (FInterID,FNumber,FName) VALUES (451,'W1','钳工')\r\n"
    "INSERT INTO t_StockPlace (FSPID,FNumber,FName,UUID) VALUES (461,'SP1','一号位','SP-461')\r\n"
    "INSERT INTO t_MeasureUnit (FMeasureUnitID,FUnitGroupID,FNumber,FName,UUID) VALUES (601,701,'01','箱','MU-601')\r\n"
    "INSERT INTO t_MeasureUnit (FMeasureUnitID,FUnitGroupID,FNumber,FName,UUID) VALUES (602,702,'02','个','MU-602')\r\n"
    "INSERT INTO t_UnitGroup (FUnitGroupID,FName,UUID) VALUES (701,'箱组','UG-701')\r\n"
    "INSERT INTO t_UnitGroup (FUnitGroupID,FName,UUID) VALUES (702,'个组','UG-702')\r\n"
    "INSERT INTO t_ItemClass (FItemClassID,FNumber,FName,FType) VALUES (3001,'AP01','颜色',3)\r\n"
    "INSERT INTO t_JobType (FInterID,FName) VALUES (801,'装配')\r\n"
    "INSERT INTO t_IcTeamTime (FID,FBillNo,FName,UUID) VALUES (901,'T01','早班','TT-901')";

// The text an UPDATE already holds when an import appends to it; the fixture checks that it stays
// at the front, then strips it so that tests compare only the appended fragment.
constexpr const char* kPrefix = "UPDATE t_ICItem SET ";

// Builds a flat record from key/text pairs, each stored as a text Variant. It returns a shared
// pointer so the record can be wrapped in a Variant and passed as a link, as the ref lambdas below
// do.
std::shared_ptr<TrzRecord> recordOf(std::initializer_list<std::pair<const char*, const char*>> keys) {
  auto record = std::make_shared<TrzRecord>();
  for (const auto& [key, value] : keys) record->SetValue(key, Variant(value));
  return record;
}

// A nested record as "Key=value;...", in key order; "absent" without one.
std::string render(const TrzRecord& owner, std::string_view key) {
  auto link = owner.GetRecord(key);
  // The key may hold no nested record. A plain value is shown with a "plain " prefix, which is how
  // the JobType test sees a bare name, and a missing key shows as "absent", which is how a pack
  // that found nothing shows up.
  if (!link) return owner.Exists(key) ? "plain " + CStr(owner.Item(key)) : "absent";
  std::string out;
  // The separator goes only between entries, so a record with no entries renders as the empty
  // text; each value goes through RenderValue, so an empty UUID shows as "UUID=".
  for (const auto& [k, v] : link->Entries()) out += (out.empty() ? "" : ";") + k + "=" + RenderValue(v);
  return out;
}

// Every test in this fixture starts from the rows in kLinkedRows, loaded on top of the base
// helper's database.
class LinkCodecs : public ItemHelperTest {
 protected:
  void SetUp() override {
    ItemHelperTest::SetUp();
    // This must follow the base SetUp, which provides the database these INSERTs run against.
    run(kLinkedRows);
  }
  // The owning record as the engine has begun it: the item's own Number and Name come first.
  static std::shared_ptr<TrzRecord> owner() { return recordOf({{"Name", "螺丝"}, {"Number", "M01"}}); }
  // The fragment an import appends to the engine's UPDATE, and the identifier it returns.
  std::pair<std::string, std::int32_t> import(LinkKind kind, const Variant& link) {
    // The fragment is appended to the engine's own last statement, taken by reference, so this
    // helper acts like a caller that passes lastSQL as strSQL.
    std::string& strSQL = engine_->lastSQL();
    strSQL = kPrefix;
    std::int32_t id = ImportLinkField(*engine_, kind, link, "FCol", strSQL);
    // rfind with position 0 checks only that the string starts with the prefix; anything after it
    // is the import's own fragment.
    EXPECT_EQ(strSQL.rfind(kPrefix, 0), 0u) << "the text the UPDATE held is kept";
    // Returns the appended part alone, for example "FCol = 202," for item 202 or "FCol =NULL," for
    // an empty link, together with the identifier the import returned.
    return {strSQL.substr(std::string(kPrefix).size()), id};
  }
};

// Every kind: a packed link finds its own record again, with and without CheckByUUID.
TEST_F(LinkCodecs, EveryKindFindsThePackedRecordAgain) {
  // Each id names a row in kLinkedRows. The four stock views all use 501, the t_Item row of class
  // 5, and AuxClass uses the t_ItemClass row 3001.
  const std::pair<LinkKind, std::int32_t> kinds[] = {
      {LinkKind::Assist, 101},          {LinkKind::Item, 202},
      {LinkKind::SPGroup, 301},         {LinkKind::Unit, 601},
      {LinkKind::Account, 401},         {LinkKind::Currency, 411},
      {LinkKind::Settle, 421},          {LinkKind::InspectionProject, 431},
      {LinkKind::Routing, 441},         {LinkKind::WorkType, 451},
      {LinkKind::StockPlace, 461},      {LinkKind::AuxClass, 3001},
      {LinkKind::UnitGroup, 701},       {LinkKind::vwAssignStock, 501},
      {LinkKind::vwInstStock, 501},     {LinkKind::vwKeepStock, 501},
      {LinkKind::vwAssigneeStock, 501}, {LinkKind::JobType, 801},
      {LinkKind::IcTeamTime, 901},
  };
  // The same packed link must be matched back both with CheckByUUID off and with it on.
  for (bool byUUID : {false, true}) {
    for (const auto& [kind, id] : kinds) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << (byUUID ? " by UUID" : ""));
      engine_->byUUID = byUUID;
      auto owned = owner();
      TrzRecord& record = *owned;
      // Every kind except JobType writes under the key it is given; JobType ignores that key.
      PacketLinkField(*engine_, kind, record, id, "Link");
      // JobType packs under its own "JobType" key, and its import names FJobTypeID instead of the
      // column it is passed, so both the key and the column are switched for it.
      std::string key = kind == LinkKind::JobType ? "JobType" : "Link";
      ASSERT_TRUE(record.Exists(key));
      auto [fragment, found] = import(kind, record.Item(key));
      std::string column = kind == LinkKind::JobType ? "FJobTypeID" : "FCol";
      // The fragment has a fixed form: the column, " = ", the id, then a trailing comma that the
      // next fragment of the UPDATE follows.
      EXPECT_EQ(fragment, column + " = " + std::to_string(id) + ",");
      EXPECT_EQ(found, id);
    }
  }
}

// Each case renders what a pack leaves under "Link". Id 0 and the unknown id 999 leave no key at
// all. A stock view given 201, a t_Item row of class 2, also packs nothing. UnitGroup packs its id
// as Number, because t_UnitGroup has no number column. WorkType has no UUID key, because its table
// has no UUID column. AuxClass adds ItemAuxProp, which is empty here because the owner M01 has no
// auxiliary rows in kLinkedRows.
TEST_F(LinkCodecs, PackingWritesTheKindsKeys) {
  struct Case {
    LinkKind kind;
    std::int32_t id;
    const char* expected;
  };
  const Case cases[] = {
      {LinkKind::Assist, 101, "Number=01;Name=男;UUID=A-101"},
      {LinkKind::InspectionProject, 431, "Number=QC01;Name=全检;UUID=QC-431"},
      {LinkKind::Item, 0, "absent"},
      {LinkKind::Item, 999, "absent"},
      {LinkKind::vwKeepStock, 201, "absent"},
      {LinkKind::UnitGroup, 701, "Number=701;Name=箱组;UUID=UG-701"},
      {LinkKind::WorkType, 451, "Number=W1;Name=钳工"},
      {LinkKind::vwAssignStock, 501, "Number=S01;Name=主仓;UUID="},
      {LinkKind::IcTeamTime, 901, "Number=T01;Name=早班;UUID=TT-901"},
      {LinkKind::AuxClass, 3001, "Number=AP01;Name=颜色;ItemAuxProp="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " id " << c.id);
    auto owned = owner();
    TrzRecord& record = *owned;
    PacketLinkField(*engine_, c.kind, record, c.id, "Link");
    EXPECT_EQ(render(record, "Link"), c.expected);
  }
}

// Packing a job type stores only its name, as a plain value under "JobType". The requested key
// stays unwritten, and the engine keeps the name lookup, double space included, as its last
// statement.
TEST_F(LinkCodecs, JobTypeIsAPlainValueUnderItsOwnKey) {
  auto owned = owner();
  TrzRecord& record = *owned;
  PacketLinkField(*engine_, LinkKind::JobType, record, 801, "Ignored");
  EXPECT_EQ(render(record, "JobType"), "plain 装配");
  EXPECT_FALSE(record.Exists("Ignored"));
  EXPECT_EQ(engine_->sql, "SELECT FName  FROM t_JobType Where FInterID = 801");
}

TEST_F(LinkCodecs, AuxClassCarriesTheItemsAuxiliaryProperties) {
  // M01 becomes item 1001, which is the owner record's Number, and two colour entries of class
  // 3001 are linked to it through COM_ItemAuxProp.
  run("INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName) VALUES (1001,4,'M01','螺丝')\r\n"
      "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName) VALUES (3101,3001,'C1','红')\r\n"
      "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName) VALUES (3102,3001,'C2','蓝')\r\n"
      "INSERT INTO COM_ItemAuxProp (FItemID,FAuxPropID) VALUES (1001,3101)\r\n"
      "INSERT INTO COM_ItemAuxProp (FItemID,FAuxPropID) VALUES (1001,3102)");
  auto owned = owner();
  TrzRecord& record = *owned;
  PacketLinkField(*engine_, LinkKind::AuxClass, record, 3001, "AuxClass");
  // The auxiliary properties are read for the owning item and written as Number~Name pairs joined
  // by "|", in the order the rows come back.
  EXPECT_EQ(render(record, "AuxClass"), "Number=AP01;Name=颜色;ItemAuxProp=C1~红|C2~蓝");
  // The statement left behind reads vwItemAuxProp with FItemID set to the class id 3001, not the
  // owner's 1001.
  EXPECT_EQ(engine_->sql, "SELECT FNumber,FName FROM vwItemAuxProp WHERE FItemID=3001")
      << "the packing SELECT stays the last statement";
}

// Within an export call a linked record is read once, whatever number of rows names it (found or not);
// a material's auxiliary properties are its own, read for each material.
TEST_F(LinkCodecs, WithinAnExportCallEachLinkedRecordIsReadOnce) {
  run("INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName) VALUES (1001,4,'M01','螺丝')\r\n"
      "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName) VALUES (3101,3001,'C1','红')\r\n"
      "INSERT INTO COM_ItemAuxProp (FItemID,FAuxPropID) VALUES (1001,3101)");
  // While this object lives, packed links are remembered per call, so repeated ids reuse the first
  // read.
  PackedLinksOfCall call(*engine_);
  // 202 is found and 999 is not; both results are reused.
  for (std::int32_t id : {202, 999}) {
    auto first = owner();
    PacketLinkField(*engine_, LinkKind::Item, *first, id, "Link");
    // A sentinel: if the second pack ran any SQL, the engine's last statement would replace it.
    engine_->sql = "untouched";
    auto second = recordOf({{"Name", "螺母"}, {"Number", "M02"}});
    PacketLinkField(*engine_, LinkKind::Item, *second, id, "Link");
    EXPECT_EQ(engine_->sql, "untouched") << id;
    EXPECT_EQ(render(*second, "Link"), render(*first, "Link")) << id;
  }
  // The screw M01 has auxiliary row C1 and the nut M02 has none. Class 3001 is reused from the
  // earlier read, yet each material's ItemAuxProp is its own: C1~红 for the screw and empty for the
  // nut.
  auto screw = owner(), nut = recordOf({{"Name", "螺母"}, {"Number", "M02"}});
  PacketLinkField(*engine_, LinkKind::AuxClass, *screw, 3001, "AuxClass");
  PacketLinkField(*engine_, LinkKind::AuxClass, *nut, 3001, "AuxClass");
  EXPECT_EQ(render(*screw, "AuxClass"), "Number=AP01;Name=颜色;ItemAuxProp=C1~红");
  EXPECT_EQ(render(*nut, "AuxClass"), "Number=AP01;Name=颜色;ItemAuxProp=");
}

TEST_F(LinkCodecs, ImportMatchesByEachKindsSteps) {
  struct Case {
    const char* what;
    LinkKind kind;
    bool byUUID;
    Variant link;
    // A match that fails still appends "= 0,"; only an empty link (no value, "" or a record with
    // no entries) appends "=NULL," and returns 0.
    std::int32_t id;  // kEmpty: the column is set to NULL
  };
  // A negative sentinel, since every identifier in these rows is positive.
  constexpr std::int32_t kEmpty = -1;
  auto ref = [](const char* number, const char* name, const char* uuid) {
    return Variant(recordOf({{"Number", number}, {"Name", name}, {"UUID", uuid}}));
  };
  // These cases trace each kind's order of steps. With CheckByUUID on, Item tries the UUID first,
  // so I-201 beats the number and name of 202; then it tries number and name, then the name alone.
  // An empty or missing UUID skips the UUID step. Account stops after number and name, while Unit
  // and UnitGroup fall back to the name. WorkType and AuxClass have no UUID step. Stock views and
  // team times compare only the number. Assist tries the UUID and then the name alone, or name and
  // number when CheckByUUID is off. Quotes are doubled inside the SQL literals.
  const std::vector<Case> cases = {
      {"nothing", LinkKind::Item, true, Variant(), kEmpty},
      {"an empty text", LinkKind::Account, false, Variant(""), kEmpty},
      {"an empty link element", LinkKind::Unit, true, Variant(std::make_shared<TrzRecord>()), kEmpty},
      {"no match", LinkKind::Item, true, ref("zz", "zz", "zz"), 0},
      {"the UUID wins over number and name", LinkKind::Item, true, ref("E1", "Alice", "I-201"), 201},
      {"no UUID step without CheckByUUID", LinkKind::Account, false, ref("zz", "zz", "AC-401"), 0},
      {"a UUID matching nothing", LinkKind::Account, true, ref("1001", "现金", "nomatch"), 401},
      {"an empty UUID is not searched", LinkKind::Item, true, ref("E1", "Alice", ""), 202},
      {"a missing UUID neither", LinkKind::Item, true, Variant(recordOf({{"Number", "E1"}, {"Name", "Alice"}})), 202},
      {"the name step finds any item class", LinkKind::Item, true, ref("zz", "Alice", "nomatch"), 202},
      {"accounts have no name step", LinkKind::Account, false, ref("zz", "现金", ""), 0},
      {"units fall back to the name", LinkKind::Unit, false, ref("zz", "个", ""), 602},
      {"work types never ask for a UUID", LinkKind::WorkType, true, ref("W1", "钳工", "WT-1"), 451},
      {"aux classes never ask for a UUID", LinkKind::AuxClass, true, ref("AP01", "颜色", "x"), 3001},
      {"unit groups ignore the number", LinkKind::UnitGroup, true, ref("999", "箱组", "nomatch"), 701},
      {"unit groups by UUID", LinkKind::UnitGroup, true, ref("701", "other", "UG-702"), 702},
      {"unit groups without CheckByUUID", LinkKind::UnitGroup, false, ref("701", "other", "UG-701"), 0},
      {"stock views by number alone", LinkKind::vwKeepStock, true, ref("S01", "other", "I-201"), 501},
      {"team times by number alone", LinkKind::IcTeamTime, true, ref("T01", "other", "TT-0"), 901},
      {"auxiliary data by UUID", LinkKind::Assist, true, ref("zz", "zz", "A-101"), 101},
      {"LJWWJL in small letters", LinkKind::Assist, true, ref("02", "女", "ljwwjl"), 102},
      {"LJWWJL compares the number", LinkKind::Assist, true, ref("99", "女", "LJWWJL"), 0},
      {"an unmatched UUID: the name alone", LinkKind::Assist, true, ref("99", "女", "nomatch"), 102},
      {"without CheckByUUID: name and number", LinkKind::Assist, false, ref("01", "女", "A-102"), 0},
      {"a quote in auxiliary data", LinkKind::Assist, false, ref("03", "O'Neil", ""), 103},
      {"a quote in number and name", LinkKind::Item, false, ref("E'3", "Bob's", ""), 204},
      {"a job type by name", LinkKind::JobType, true, Variant("装配"), 801},
      {"an unknown job type", LinkKind::JobType, false, Variant("钻'孔"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->byUUID = c.byUUID;
    auto [fragment, id] = import(c.kind, c.link);
    std::string column = c.kind == LinkKind::JobType ? "FJobTypeID" : "FCol";
    // The expected fragment follows from the sentinel: kEmpty means " =NULL,", any other id means
    // " = id,".
    EXPECT_EQ(fragment, column + (c.id == kEmpty ? " =NULL," : " = " + std::to_string(c.id) + ","));
    EXPECT_EQ(id, c.id == kEmpty ? 0 : c.id);
  }
}

// The lookups of a link that matches nothing, in the order they run.
TEST_F(LinkCodecs, EachStepRunsItsOwnLookup) {
  struct Case {
    LinkKind kind;
    bool byUUID;
    Variant link;
    std::vector<std::string> lookups;
  };
  Variant nothing(recordOf({{"Number", "n'o"}, {"Name", "zz"}, {"UUID", "u"}}));
  const std::vector<Case> cases = {
      {LinkKind::Item,
       true,
       nothing,
       {"SELECT FItemID FROM t_Item WHERE UUID='u'", "SELECT FItemID FROM t_Item WHERE FNumber='n''o' AND FName='zz'",
        "SELECT FItemID FROM t_Item WHERE FName='zz'"}},
      {LinkKind::Assist,
       true,
       nothing,
       {"SELECT FInterID FItemID FROM t_SubMessage WHERE UUID='u'",
        "SELECT FInterID FItemID FROM t_SubMessage WHERE FName='zz'"}},
      {LinkKind::Assist,
       false,
       nothing,
       {"SELECT FInterID FItemID FROM t_SubMessage WHERE FName='zz' And FID = 'n''o'"}},
      {LinkKind::Routing,
       true,
       nothing,
       {"SELECT FInterID FROM t_Routing WHERE UUID='u'",
        "SELECT FInterID FROM t_Routing WHERE FBillNo='n''o' AND FRoutingName='zz'"}},
      {LinkKind::UnitGroup,
       true,
       nothing,
       {"SELECT FUnitGroupID FItemID FROM t_UnitGroup WHERE UUID='u'",
        "SELECT FUnitGroupID FItemID FROM t_UnitGroup WHERE FName='zz'"}},
      {LinkKind::IcTeamTime, true, nothing, {"SELECT FID FROM t_IcTeamTime WHERE FBillNo='n''o'"}},
      {LinkKind::JobType, true, Variant("钻'孔"), {"SELECT FInterID  FROM t_JobType WHERE FName='钻''孔'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind));
    engine_->byUUID = c.byUUID;
    // Only this import's lookups are compared, so those of earlier cases are dropped.
    db_->statements.clear();
    import(c.kind, c.link);
    // Only statements sent through GetAnyRecordSet count, and they are compared in the order they
    // ran.
    EXPECT_EQ(db_->statementsOf("GetAnyRecordSet"), c.lookups);
  }
  db_->statements.clear();
  std::string strSQL;
  // ImportUnitGroupFieldByUnit searches t_MeasureUnit rather than t_UnitGroup, by UUID and then by
  // name, and reads the unit's FUnitGroupID. A separate empty strSQL keeps the engine's last
  // statement out of it.
  ImportUnitGroupFieldByUnit(*engine_, nothing, "FUnitGroupID", strSQL);
  EXPECT_EQ(db_->statementsOf("GetAnyRecordSet"),
            (std::vector<std::string>{"SELECT FUnitGroupID  FROM t_MeasureUnit WHERE UUID='u'",
                                      "SELECT FUnitGroupID  FROM t_MeasureUnit WHERE FName='zz'"}));
}

// The unit named 箱 is 601, in group 701; UUID MU-602 is unit 602, in group 702. With CheckByUUID
// off the UUID is ignored and the name 箱 decides. No match appends 0, and no value appends NULL.
TEST_F(LinkCodecs, UnitGroupByUnitMatchesTheUnit) {
  struct Case {
    bool byUUID;
    Variant unit;
    const char* appended;
  };
  const Case cases[] = {
      {true, Variant(recordOf({{"Number", "zz"}, {"Name", "箱"}, {"UUID", "nomatch"}})), "FUnitGroupID = 701,"},
      {true, Variant(recordOf({{"Number", "zz"}, {"Name", "zz"}, {"UUID", "MU-602"}})), "FUnitGroupID = 702,"},
      {false, Variant(recordOf({{"Number", "zz"}, {"Name", "箱"}, {"UUID", "MU-602"}})), "FUnitGroupID = 701,"},
      {false, Variant(recordOf({{"Name", "zz"}})), "FUnitGroupID = 0,"},
      {true, Variant(), "FUnitGroupID =NULL,"},
  };
  for (const Case& c : cases) {
    engine_->byUUID = c.byUUID;
    std::string strSQL = kPrefix;
    ImportUnitGroupFieldByUnit(*engine_, c.unit, "FUnitGroupID", strSQL);
    EXPECT_EQ(strSQL, std::string(kPrefix) + c.appended);
  }
}

TEST_F(LinkCodecs, ALookupThatFailsLeavesItsStatementForTheErrorLine) {
  // Dropping the table makes the first lookup fail inside the SQL provider.
  run("DROP TABLE t_Currency");
  engine_->byUUID = true;
  // Because strSQL is the engine's own last statement, the failed lookup's text replaces the
  // UPDATE prefix in it. The UUID x'y shows that this text holds the doubled quote.
  std::string& strSQL = engine_->lastSQL();
  strSQL = kPrefix;
  AutomationError e = ErrorOf([&] {
    ImportLinkField(*engine_, LinkKind::Currency,
                    Variant(recordOf({{"Number", "RMB"}, {"Name", "人民币"}, {"UUID", "x'y"}})), "FCurrencyID", strSQL);
  });
  EXPECT_EQ(e.source, sql::kProviderSource);
  EXPECT_EQ(strSQL, "SELECT FCurrencyID FROM t_Currency WHERE UUID='x''y'");

  auto owned = owner();
  TrzRecord& record = *owned;
  // Packing fails on its own SELECT, which becomes the last statement, and the record gets no
  // "Currency" key.
  e = ErrorOf([&] { PacketLinkField(*engine_, LinkKind::Currency, record, 411, "Currency"); });
  EXPECT_EQ(e.source, sql::kProviderSource);
  EXPECT_EQ(engine_->sql, "SELECT FNumber,FName,UUID FROM t_Currency WHERE FCurrencyID=411");
  EXPECT_FALSE(record.Exists("Currency"));
}

// The same for a caller with a strSQL of its own, where the lookup failing is one the connection has run
// before, now bound to the statement kept for it.
TEST_F(LinkCodecs, ALookupThatFailsFromItsKeptStatementLeavesItsTextAsWell) {
  Variant currency(recordOf({{"Number", "RMB"}, {"Name", "人民币"}, {"UUID", ""}}));
  std::string strSQL = kPrefix;
  // The UUID is empty, so this first run goes straight to the number-and-name lookup and finds
  // 411, which leaves that lookup kept for reuse.
  EXPECT_EQ(ImportLinkField(*engine_, LinkKind::Currency, currency, "FCurrencyID", strSQL), 411);
  run("DROP TABLE t_Currency");
  strSQL = kPrefix;
  // A sentinel that shows the failing reuse still writes its text as the engine's last statement.
  engine_->sql = "before";
  AutomationError e = ErrorOf([&] { ImportLinkField(*engine_, LinkKind::Currency, currency, "FCurrencyID", strSQL); });
  EXPECT_EQ(e.source, sql::kProviderSource);
  const char* lookup = "SELECT FCurrencyID FROM t_Currency WHERE FNumber='RMB' AND FName='人民币'";
  // The caller's strSQL and the engine's last statement both end up holding the lookup text, in
  // place of the prefix and the sentinel.
  EXPECT_EQ(strSQL, lookup);
  EXPECT_EQ(engine_->sql, lookup);
}

TEST_F(LinkCodecs, APartOfTheLinkThatIsMissingIsComparedAsTheEmptyText) {
  std::string strSQL = kPrefix;
  db_->statements.clear();
  // IcTeamTime's only step compares the number, which is missing here and so is compared as '';
  // nothing matches, so "FCol = 0," is appended.
  ImportLinkField(*engine_, LinkKind::IcTeamTime, Variant(recordOf({{"Name", "早班"}})), "FCol", strSQL);
  EXPECT_EQ(db_->statementsOf("GetAnyRecordSet"), (std::vector<std::string>{"SELECT FID FROM t_IcTeamTime WHERE FBillNo=''"}));
  EXPECT_EQ(strSQL, std::string(kPrefix) + "FCol = 0,");
}

// A lookup the connection has run once is bound to the statement kept for it, its text no longer sent
// through the connection's members: it must find what the text finds, whatever the values hold.
TEST_F(LinkCodecs, ALookupRunAgainFromItsKeptStatementFindsWhatItsTextFinds) {
  // 205 has an empty name, for the Null-name case, and 206 has trailing blanks in its name.
  run("INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (205,3,'E5','','I-205')\r\n"
      "INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) VALUES (206,3,'E6','Carol  ','I-206')");
  struct Case {
    const char* what;
    LinkKind kind;
    bool byUUID;
    std::shared_ptr<TrzRecord> link;
    // The fixed id is asserted only on the first run; every case also requires the second run to
    // match the first.
    std::int32_t id;  // kAsTheTextFinds: whatever the text's own lookup finds
  };
  constexpr std::int32_t kAsTheTextFinds = -1;
  auto ref = [](const char* number, const char* name, const char* uuid) {
    return recordOf({{"Number", number}, {"Name", name}, {"UUID", uuid}});
  };
  auto withNullName = recordOf({{"Number", "E5"}, {"UUID", ""}});
  // Set after recordOf because recordOf stores only text values.
  withNullName->SetValue("Name", Variant::null());
  // The cases show that the fake database compares without regard to letter case (e1/ALICE finds
  // 202, i-205 finds 205). Where blanks make the outcome depend on the comparison, only agreement
  // between the two runs is asserted.
  const std::vector<Case> cases = {
      {"number and name", LinkKind::Item, false, ref("E1", "Alice", ""), 202},
      {"another letter case", LinkKind::Item, false, ref("e1", "ALICE", ""), 202},
      {"trailing blanks in the link", LinkKind::Item, false, ref("E1 ", "Alice  ", ""), kAsTheTextFinds},
      {"trailing blanks in the row", LinkKind::Item, false, ref("E6", "Carol", ""), kAsTheTextFinds},
      {"quotes", LinkKind::Item, false, ref("E'3", "Bob's", ""), 204},
      {"a Null part, compared as the empty text", LinkKind::Item, false, withNullName, 205},
      {"the name step after the first", LinkKind::Item, false, ref("zz", "Bob's", ""), 204},
      {"the UUID step", LinkKind::Item, true, ref("zz", "zz", "i-205"), 205},
      {"a mark byte of the skeleton: the name step finds it", LinkKind::Item, false, ref("E1\x01", "Alice", ""), 202},
      {"nothing found", LinkKind::Account, false, ref("1001", "现金x", ""), 0},
      {"a second kind", LinkKind::Account, false, ref("1001", "现金", ""), 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->byUUID = c.byUUID;
    auto [first, firstID] = import(c.kind, Variant(c.link));
    // The first run leaves the lookup kept; after clearing, the second run's statements can be
    // inspected apart from the first's.
    db_->statements.clear();
    auto [again, againID] = import(c.kind, Variant(c.link));
    if (c.id != kAsTheTextFinds) {
      EXPECT_EQ(firstID, c.id);
    }
    // The kept statement must give the same id and the same fragment as the text did.
    EXPECT_EQ(againID, firstID);
    EXPECT_EQ(again, first);
  }
  // The second runs went past the connection's members: none of them was sent as text.
  engine_->byUUID = false;
  db_->statements.clear();
  import(LinkKind::Item, Variant(ref("E1", "Alice", "")));
  // Item E1/Alice was looked up by text earlier, so this run uses the kept statement and sends
  // nothing through GetAnyRecordSet.
  EXPECT_TRUE(db_->statementsOf("GetAnyRecordSet").empty());
}

// What a caller holding its own strSQL (not the engine's last statement) finds afterwards: the fragment
// or the error, what strSQL holds, and the last statement, the same whether a lookup runs as text or
// from the statement kept for it. A part is read only when a step compares it, and as CStr reads it.
TEST_F(LinkCodecs, LookupsAtTheEdgesLeaveTheStatementsAsTheyRan) {
  // A long name with two quotes, to check that the quotes are doubled in a text longer than most.
  run("INSERT INTO t_Item (FItemID,FItemClassID,FNumber,FName,UUID) "
      "VALUES (207,3,'E7','A name longer than a short text, O''Brien''s own','I-207')");
  struct Case {
    const char* what;
    LinkKind kind;
    bool byUUID;
    std::shared_ptr<TrzRecord> link;
    // When nonzero, the AutomationError number the call must raise.
    std::int32_t error;      // 0: none
    const char* strSQL;      // after the call; kAppended: the prefix with "FCol = <id>,"
    std::int32_t id;         // the match, when no error
    const char* lastSQL;     // the engine's last statement after the call
  };
  // A null sentinel; strSQL is read only in the error branch, so it is never compared as text.
  constexpr const char* kAppended = nullptr;
  // Unlike recordOf, this takes Variants, so parts can be numbers, Null or nested records.
  auto link = [](std::initializer_list<std::pair<const char*, Variant>> parts) {
    auto record = std::make_shared<TrzRecord>();
    for (const auto& [key, value] : parts) record->SetValue(key, value);
    return record;
  };
  // A record used as a part, so the part is not text.
  const Variant nested(recordOf({{"Number", "E1"}}));
  // A numeric Number is compared as its digits, '1001'. UnitGroup never reads Number, so a nested
  // record there does no harm. For Account a nested Number raises error 13 before any lookup:
  // strSQL ends empty and the last statement keeps "before". For Item with CheckByUUID on, the
  // UUID lookup runs first, then the same error, and both strings hold that lookup. A Null or
  // numeric UUID skips the UUID step.
  const std::vector<Case> cases = {
      {"a part that is a number", LinkKind::Account, false,
       link({{"Number", Variant(std::int32_t{1001})}, {"Name", Variant("现金")}}), 0, kAppended, 401,
       "SELECT FAccountID FROM t_Account WHERE FNumber='1001' AND FName='现金'"},
      {"a part no step compares is never read", LinkKind::UnitGroup, false,
       link({{"Number", nested}, {"Name", Variant("箱组")}}), 0, kAppended, 701,
       "SELECT FUnitGroupID FItemID FROM t_UnitGroup WHERE FName='箱组'"},
      {"a part that is no text, before any lookup", LinkKind::Account, false,
       link({{"Number", nested}, {"Name", Variant("现金")}}), 13, "", 0, "before"},
      {"a part that is no text, after the UUID's lookup", LinkKind::Item, true,
       link({{"Number", nested}, {"Name", Variant("Alice")}, {"UUID", Variant("nomatch")}}), 13,
       "SELECT FItemID FROM t_Item WHERE UUID='nomatch'", 0, "SELECT FItemID FROM t_Item WHERE UUID='nomatch'"},
      {"a Null UUID is not searched", LinkKind::Item, true,
       link({{"Number", Variant("E1")}, {"Name", Variant("Alice")}, {"UUID", Variant::null()}}), 0, kAppended, 202,
       "SELECT FItemID FROM t_Item WHERE FNumber='E1' AND FName='Alice'"},
      {"a UUID that is a number", LinkKind::Item, true,
       link({{"Number", Variant("E1")}, {"Name", Variant("Alice")}, {"UUID", Variant(std::int32_t{5})}}), 0, kAppended,
       202, "SELECT FItemID FROM t_Item WHERE FNumber='E1' AND FName='Alice'"},
      {"the last of three lookups", LinkKind::Item, true,
       link({{"Number", Variant("zz")}, {"Name", Variant("Bob's")}, {"UUID", Variant("nomatch")}}), 0, kAppended, 204,
       "SELECT FItemID FROM t_Item WHERE FName='Bob''s'"},
      {"nothing found", LinkKind::Item, false, link({{"Number", Variant("zz")}, {"Name", Variant("zz")}}), 0, kAppended,
       0, "SELECT FItemID FROM t_Item WHERE FName='zz'"},
      // The collation passes over control characters: E1 and its name find the record.
      {"a mark byte of the skeleton", LinkKind::Item, false,
       link({{"Number", Variant("E1\x02")}, {"Name", Variant("Alice")}}), 0, kAppended, 202,
       "SELECT FItemID FROM t_Item WHERE FNumber='E1\x02' AND FName='Alice'"},
      {"a long text with quotes", LinkKind::Item, false,
       link({{"Number", Variant("E7")}, {"Name", Variant("A name longer than a short text, O'Brien's own")}}), 0,
       kAppended, 207,
       "SELECT FItemID FROM t_Item WHERE FNumber='E7' AND FName='A name longer than a short text, O''Brien''s own'"},
      {"auxiliary data: name, then number", LinkKind::Assist, false,
       link({{"Number", Variant("03")}, {"Name", Variant("O'Neil")}}), 0, kAppended, 103,
       "SELECT FInterID FItemID FROM t_SubMessage WHERE FName='O''Neil' And FID = '03'"},
  };
  // The first round runs each lookup as text and the second reuses the kept statements; both
  // rounds must expect the same results.
  for (int round = 1; round <= 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", round " << round);
      engine_->byUUID = c.byUUID;
      // The sentinel stays only when no lookup ran, as in the Account error case.
      engine_->sql = "before";
      std::string strSQL = kPrefix;
      if (c.error) {
        EXPECT_EQ(ErrorOf([&] { ImportLinkField(*engine_, c.kind, Variant(c.link), "FCol", strSQL); }).number, c.error);
        EXPECT_EQ(strSQL, c.strSQL);
      } else {
        EXPECT_EQ(ImportLinkField(*engine_, c.kind, Variant(c.link), "FCol", strSQL), c.id);
        EXPECT_EQ(strSQL, std::string(kPrefix) + "FCol = " + std::to_string(c.id) + ",");
      }
      EXPECT_EQ(engine_->sql, c.lastSQL);
    }
  }
}

// Names match without regard to letter case ("icteamtime" gives IcTeamTime). An unknown name
// raises error 5 with that name in the description.
TEST(LinkKindNames, FieldMapsNameTheKinds) {
  EXPECT_EQ(LinkKindByName("Account"), LinkKind::Account);
  EXPECT_EQ(LinkKindByName("vwKeepStock"), LinkKind::vwKeepStock);
  EXPECT_EQ(LinkKindByName("icteamtime"), LinkKind::IcTeamTime);
  AutomationError e = ErrorOf([] { LinkKindByName("Bank"); });
  EXPECT_EQ(e.number, 5);
  EXPECT_NE(e.description.find("Bank"), std::string::npos);
}

}  // namespace
}  // namespace quillane::testing
