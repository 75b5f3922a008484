#include <gtest/gtest.h>

#include "platform/automation/automation.h"

namespace quillane {
namespace {

// A small public class: a method with by-reference and optional arguments, properties, and an event
// whose bCancel comes back from the sink.
class Pager : public AutomationObject {
 public:
  bool Export(std::string& strXML, std::int32_t lPerCount, std::string& strTimeStamp, std::string& strError) {
    strXML.clear();
    for (std::int32_t i = 1; i <= lPerCount; ++i) {
      bool bCancel = false;
      RaiseEventWith("Progress", 1, i, lPerCount, bCancel);
      if (bCancel) {
        strError = "cancelled at " + std::to_string(i);
        return false;
      }
      strXML += "<r/>";
    }
    strTimeStamp = "0xFFFFFFFFFFFFFFFF";
    return true;
  }
  void setFilter(const std::string& f) { filter = f; }
  std::int32_t ErrorCount() const { return 7; }
  // An event raised as the class's code might raise it by mistake.
  void Raise(std::string_view event, DispId id, std::size_t argumentCount) {
    std::vector<Variant> args(argumentCount);
    RaiseEvent(event, id, args);
  }

  const DispatchTable& dispatchTable() const override {
    static const DispatchTable table =
        DispatchBuilder<Pager>()
            .method("Export", 1, &Pager::Export,
                    Args("strXML", ArgName("lPerCount", "PageSize"), "strTimeStamp", "strError"),
                    {Variant(std::int32_t{3}), Variant(""), Variant("")})
            .let("Filter", 2, &Pager::setFilter)
            .get("ErrorCount", 3, &Pager::ErrorCount)
            .event<std::int32_t, std::int32_t, bool&>("Progress", 1, Args("lCur", "lTotal", "bCancel"))
            .build();
    return table;
  }
  std::string className() const override { return "Pager"; }

  std::string filter;
};

TEST(Dispatch, ByNameWritesBackByReferenceArgumentsAndFillsDefaults) {
  auto pager = std::make_shared<Pager>();
  std::vector<Variant> args{Variant("old"), Variant(std::int32_t{2}), Variant(""), Variant("")};
  EXPECT_EQ(pager->Call("EXPORT", args), Variant(true));
  EXPECT_EQ(args[0], Variant("<r/><r/>"));
  EXPECT_EQ(args[2], Variant("0xFFFFFFFFFFFFFFFF"));
  EXPECT_EQ(args[1], Variant(std::int32_t{2}));  // by value: left alone

  std::vector<Variant> onlyFirst{Variant("")};
  EXPECT_EQ(pager->Call("Export", onlyFirst), Variant(true));
  EXPECT_EQ(onlyFirst[0], Variant("<r/><r/><r/>"));  // lPerCount defaulted to 3

  std::vector<Variant> textCount{Variant(""), Variant("2")};  // converted as VB converts for a Long
  EXPECT_EQ(pager->Call("Export", textCount), Variant(true));
}

TEST(Dispatch, PropertiesAndDispatchIds) {
  auto pager = std::make_shared<Pager>();
  pager->Let("filter", Variant("FNumber like '1%'"));
  EXPECT_EQ(pager->filter, "FNumber like '1%'");
  EXPECT_EQ(pager->Get("ErrorCount"), Variant(std::int32_t{7}));
  EXPECT_EQ(pager->dispatchTable().idOf("errorcount"), 3);
  EXPECT_EQ(pager->Invoke(3, InvokeKind::Get, {}), Variant(std::int32_t{7}));
}

TEST(Dispatch, ErrorsOfLateBoundCalls) {
  auto pager = std::make_shared<Pager>();
  auto errorOf = [&](auto call) {
    try {
      call();
    } catch (const AutomationError& e) {
      return e.number;
    }
    return 0;
  };
  std::vector<Variant> none;
  EXPECT_EQ(errorOf([&] { pager->Call("Import", none); }), 438);
  EXPECT_EQ(errorOf([&] { pager->Get("Filter"); }), 438);  // write-only
  EXPECT_EQ(errorOf([&] { pager->Call("Export", none); }), 449);
  std::vector<Variant> tooMany(5, Variant(""));
  EXPECT_EQ(errorOf([&] { pager->Call("Export", tooMany); }), 450);
  std::vector<Variant> badCount{Variant(""), Variant("many")};
  EXPECT_EQ(errorOf([&] { pager->Call("Export", badCount); }), 13);
  EXPECT_EQ(errorOf([&] { AutomationObject plain; std::vector<Variant> a; plain.Call("Anything", a); }), 438);
}

// The description comes from the signature the call goes through: what it says is what a call does.
TEST(Dispatch, TheTableDescribesWhatItsCallsTake) {
  const DispatchTable& table = Pager().dispatchTable();
  const Member* exportMember = table.find("Export", InvokeKind::Method);
  ASSERT_NE(exportMember, nullptr);
  const Signature& sig = exportMember->signature;
  EXPECT_TRUE(sig.described);
  EXPECT_EQ(sig.result, "Boolean");
  struct Expected {
    const char* name;
    const char* type;
    bool byRef;
    std::optional<Variant> defaultValue;
  };
  const Expected expected[] = {
      {"strXML", "String", true, std::nullopt},
      {"lPerCount", "PageSize", false, Variant(std::int32_t{3})},  // a type named by the table wins
      {"strTimeStamp", "String", true, Variant("")},
      {"strError", "String", true, Variant("")},
  };
  ASSERT_EQ(sig.parameters.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(sig.parameters[i].name, expected[i].name);
    EXPECT_EQ(sig.parameters[i].type, expected[i].type);
    EXPECT_EQ(sig.parameters[i].byRef, expected[i].byRef);
    EXPECT_EQ(sig.parameters[i].defaultValue, expected[i].defaultValue);
  }

  const Signature& let = table.find("Filter", InvokeKind::Let)->signature;
  ASSERT_EQ(let.parameters.size(), 1u);
  EXPECT_EQ(let.parameters[0].type, "String");
  EXPECT_FALSE(let.parameters[0].byRef);  // a const reference is by value to a caller
  EXPECT_EQ(let.result, "");
  EXPECT_EQ(table.find("ErrorCount", InvokeKind::Get)->signature.result, "Long");

  ASSERT_EQ(table.events().size(), 1u);
  const Event& progress = table.events()[0];
  EXPECT_EQ(progress.id, 1);
  ASSERT_EQ(progress.parameters.size(), 3u);
  EXPECT_FALSE(progress.parameters[0].byRef);
  EXPECT_TRUE(progress.parameters[2].byRef);
  EXPECT_EQ(progress.parameters[2].type, "Boolean");
}

// A class that describes its events raises no other: an event its sinks would receive under another
// name, id or number of arguments than its description gives is a fault of the class.
TEST(Events, AClassRaisesOnlyTheEventsItsTableDeclares) {
  auto pager = std::make_shared<Pager>();
  int received = 0;
  pager->Advise([&](std::string_view, DispId, Arguments) { ++received; });
  struct Case {
    const char* event;
    DispId id;
    std::size_t argumentCount;
    bool declared;
  } cases[] = {
      {"Progress", 1, 3, true},
      {"Progress", 2, 3, false},
      {"Progress", 1, 2, false},
      {"Finished", 1, 3, false},
      {"Finished", 9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.id) + " " + std::to_string(c.argumentCount));
    received = 0;
    if (c.declared) {
      EXPECT_NO_THROW(pager->Raise(c.event, c.id, c.argumentCount));
      EXPECT_EQ(received, 1);
    } else {
      EXPECT_THROW(pager->Raise(c.event, c.id, c.argumentCount), std::logic_error);
      EXPECT_EQ(received, 0);
    }
  }
}

TEST(Events, SinkSeesArgumentsAndItsCancelTravelsBack) {
  auto pager = std::make_shared<Pager>();
  std::vector<std::int32_t> seen;
  pager->Advise([&](std::string_view event, DispId id, Arguments args) {
    EXPECT_EQ(event, "Progress");
    EXPECT_EQ(id, 1);
    seen.push_back(CLng(args[0]));
    if (CLng(args[0]) == 2) args[2] = Variant(true);
  });
  std::string xml, stamp, error;
  EXPECT_FALSE(pager->Export(xml, 5, stamp, error));
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(error, "cancelled at 2");
  EXPECT_EQ(xml, "<r/>");
}

TEST(Events, SinkMayUnadviseAndReleaseTheRaiserDuringTheEvent) {
  auto pager = std::make_shared<Pager>();
  Pager* raw = pager.get();
  int calls = 0;
  AutomationObject::SinkCookie cookie = 0;
  cookie = pager->Advise([&](std::string_view, DispId, Arguments) {
    ++calls;
    raw->Unadvise(cookie);
    pager.reset();  // the caller lets go of its last reference in the middle of the event
  });
  std::vector<Variant> args{Variant(""), Variant(std::int32_t{2})};
  EXPECT_EQ(raw->Call("Export", args), Variant(true));
  EXPECT_EQ(calls, 1);
}

// An event with a text by reference: what the sinks leave in it reaches the raiser's string when the event
// returns, and nothing of it when a sink fails.
class Noter : public AutomationObject {
 public:
  void Note(std::string& strText) { RaiseEventWith("Note", 1, strText); }
  const DispatchTable& dispatchTable() const override {
    static const DispatchTable table = DispatchBuilder<Noter>().event<std::string&>("Note", 1, Args("strText")).build();
    return table;
  }
};

TEST(Events, AByReferenceTextComesBackOnlyFromAnEventThatReturns) {
  auto noter = std::make_shared<Noter>();
  bool fail = false;
  noter->Advise([](std::string_view, DispId, Arguments args) { args[0] = Variant(CStr(args[0]) + "b"); });
  noter->Advise([&](std::string_view, DispId, Arguments args) {
    EXPECT_EQ(args[0], Variant("ab"));  // a later sink sees what an earlier one left
    args[0] = Variant(CStr(args[0]) + "c");
    if (fail) throw vbError(VbError::InvalidProcedureCall);
  });
  std::string text = "a";
  noter->Note(text);
  EXPECT_EQ(text, "abc");
  fail = true;
  text = "a";
  EXPECT_THROW(noter->Note(text), AutomationError);
  EXPECT_EQ(text, "a");
}

// An event reaches the sinks advised when it was raised, one sink as several: a sink advised during the
// event hears the next one, and one unadvised during it still hears this one.
TEST(Events, AnEventReachesTheSinksAdvisedWhenItWasRaised) {
  auto noter = std::make_shared<Noter>();
  std::vector<std::string> heard;
  AutomationObject::SinkCookie second = 0;
  noter->Advise([&](std::string_view, DispId, Arguments) {
    heard.push_back("first");
    if (second == 0)
      second = noter->Advise([&](std::string_view, DispId, Arguments) { heard.push_back("second"); });
    else
      noter->Unadvise(second);
  });
  std::string text;
  noter->Note(text);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  noter->Note(text);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "second"}));
  noter->Note(text);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "second", "first"}));
}

}  // namespace
}  // namespace quillane
