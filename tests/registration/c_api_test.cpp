// The C interface against a small class of the test's own: conversions both ways, by-reference
// arguments, events with answers, errors, and handles released at awkward moments.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/automation.h"
#include "quillane/quillane.h"

namespace quillane {
namespace {

class Probe : public AutomationObject {
 public:
  std::string className() const override { return "Probe"; }
  const DispatchTable& dispatchTable() const override {
    static const DispatchTable table = DispatchBuilder<Probe>()
                                           .method("Echo", 1, &Probe::Echo)
                                           .method("Swap", 2, &Probe::Swap)
                                           .method("Ask", 3, &Probe::Ask)
                                           .method("Fail", 4, &Probe::Fail)
                                           .let("Value", 5, &Probe::setValue)
                                           .get("Value", 5, &Probe::value)
                                           .set("Child", 6, &Probe::setChild)
                                           .get("Child", 6, &Probe::child)
                                           .build();
    return table;
  }

  Variant Echo(Variant v) { return v; }
  void Swap(std::string& a, std::string& b) { std::swap(a, b); }
  // Raises Question(n, answer by reference) and returns what the sinks answered.
  std::string Ask(std::int32_t n) {
    std::string answer;
    RaiseEventWith("Question", 7, n, answer);
    return answer;
  }
  bool Fail() { throw AutomationError(kObjectErrorBase + 513, "Probe.Fail", "探针失败"); }
  void setValue(Variant v) { value_ = std::move(v); }
  Variant value() const { return value_; }
  void setChild(ObjectRef child) { child_ = std::move(child); }
  ObjectRef child() const { return child_; }

 private:
  Variant value_;
  ObjectRef child_;
};

class CInterface : public ::testing::Test {
 protected:
  // Members are constructed before SetUp runs, so probeClass already maps "Test.Probe" to Probe
  // when the handle is created here.
  void SetUp() override { ASSERT_EQ(quillane_create_object("Test.Probe", &probe), QUILLANE_S_OK); }
  void TearDown() override {
    // quillane_release accepts a null handle, so if SetUp failed and probe stayed null, teardown
    // still runs its leak check.
    quillane_release(probe);
    // DllCanUnloadNow is expected to report S_OK only when nothing the test made is still held, so
    // each test must clear every variant and release every handle it gets.
    EXPECT_EQ(DllCanUnloadNow(), QUILLANE_S_OK) << "a handle leaked";
  }
  // The variant returned owns a UTF-8 copy of the text, and the caller must hand it to
  // quillane_variant_clear.
  static quillane_variant text(const char* utf8) {
    quillane_variant v = quillane_variant_empty();
    EXPECT_EQ(quillane_variant_set_string(&v, utf8), QUILLANE_S_OK);
    return v;
  }

  // Makes the ProgID "Test.Probe" create a Probe for as long as the fixture lives; it is declared
  // before probe, so the mapping exists before any object of it does.
  ClassOverride probeClass{"Test.Probe", [] { return std::make_shared<Probe>(); }};
  quillane_object* probe = nullptr;
};

TEST_F(CInterface, EveryKindOfValueCrossesTheBoundaryBothWays) {
  // The zero and 0xFF bytes check that the copy is by length, not by terminator, and that the high
  // bit survives.
  const std::uint8_t raw[] = {0, 1, 0xFF};
  // Slots 9 and 10 start empty and are filled below by the setters that report a result. The bool
  // is built from 7 to check that any non-zero comes back as 1, and -32768 and 2147483647 are the
  // ends of their ranges. The decimal has 20 integer and 18 fraction digits.
  std::vector<quillane_variant> values = {quillane_variant_empty(),        quillane_variant_null(),
                                          quillane_variant_bool(7),        quillane_variant_int16(-32768),
                                          quillane_variant_int32(2147483647), quillane_variant_double(0.25),
                                          quillane_variant_currency(-12345678), quillane_variant_date(45000.5),
                                          text("部门 & <x>"),            quillane_variant_empty(),
                                          quillane_variant_empty(),
                                          quillane_variant_decimal("-12345678901234567890.123456789012345678")};
  ASSERT_EQ(quillane_variant_set_bytes(&values[9], raw, sizeof raw), QUILLANE_S_OK);
  // values[10] gets a handle of its own to probe, so clearing it in the loop does not release the
  // fixture's handle.
  ASSERT_EQ(quillane_variant_set_object(&values[10], probe), QUILLANE_S_OK);

  // Every input is cleared after its echo, the object one included, so that no extra handle is
  // left at TearDown.
  for (quillane_variant& in : values) {
    quillane_variant out = quillane_variant_empty();
    ASSERT_EQ(quillane_call(probe, "Echo", &in, 1, &out), QUILLANE_S_OK) << quillane_last_error_description();
    // Each kind must keep its own tag across the round trip; for example, a currency or date must
    // not come back as a plain number.
    ASSERT_EQ(out.type, in.type);
    switch (in.type) {
      case QUILLANE_VT_BOOL: EXPECT_EQ(out.value.boolean, 1); break;  // any non-zero is True, True is 1
      case QUILLANE_VT_INT16: EXPECT_EQ(out.value.int16, in.value.int16); break;
      case QUILLANE_VT_INT32: EXPECT_EQ(out.value.int32, in.value.int32); break;
      case QUILLANE_VT_DOUBLE: EXPECT_EQ(out.value.dbl, in.value.dbl); break;
      case QUILLANE_VT_CURRENCY: EXPECT_EQ(out.value.currency, in.value.currency); break;
      case QUILLANE_VT_DATE: EXPECT_EQ(out.value.date, in.value.date); break;
      case QUILLANE_VT_DECIMAL: EXPECT_STREQ(out.value.decimal, "-12345678901234567890.123456789012345678"); break;
      case QUILLANE_VT_STRING:
        EXPECT_STREQ(out.value.string.data, "部门 & <x>");
        EXPECT_NE(out.value.string.data, in.value.string.data);  // a copy of its own
        break;
      case QUILLANE_VT_BYTES:
        ASSERT_EQ(out.value.bytes.length, sizeof raw);
        EXPECT_EQ(std::memcmp(out.value.bytes.data, raw, sizeof raw), 0);
        break;
      case QUILLANE_VT_OBJECT:
        EXPECT_NE(out.value.object, probe);  // a handle of its own, to the same object
        EXPECT_STREQ(quillane_class_name(out.value.object), "Probe");
        break;
      // Empty and null carry no payload, so only the matching type is checked for them.
      default: break;
    }
    // Both sides own their storage, so both must be cleared, or the strings, bytes and object
    // handles would leak.
    quillane_variant_clear(&out);
    quillane_variant_clear(&in);
  }
}

TEST_F(CInterface, ADecimalIsItsOwnTypeAndATextThatIsNoneIsRefused) {
  quillane_variant out = quillane_variant_empty();
  // The refused texts are an exponent, a decimal comma, a leading space, an empty string, 39
  // integer digits and 49 fraction digits; the decimal accepted in the previous test has 38 digits
  // in all.
  for (const char* bad : {"1e5", "12,5", " 1", "", "123456789012345678901234567890123456789",
                          "0.1234567890123456789012345678901234567890123456789"}) {
    quillane_variant in = quillane_variant_decimal(bad);
    // The refusal is QUILLANE_E_INVALIDARG, the code for a malformed argument, not
    // QUILLANE_E_EXCEPTION, which errors raised by a member produce.
    EXPECT_EQ(quillane_call(probe, "Echo", &in, 1, &out), QUILLANE_E_INVALIDARG) << bad;
  }
  // Leading zeros after the point must come back as the same text, not in exponent form.
  quillane_variant in = quillane_variant_decimal("0.000001");
  ASSERT_EQ(quillane_call(probe, "Echo", &in, 1, &out), QUILLANE_S_OK);
  EXPECT_EQ(out.type, QUILLANE_VT_DECIMAL);
  EXPECT_STREQ(out.value.decimal, "0.000001");
}

TEST_F(CInterface, ByReferenceArgumentsComeBackAndUntouchedOnesKeepTheirStorage) {
  quillane_variant args[2] = {text("left"), text("right")};
  // No result is wanted from Swap, so the result pointer is null; the swapped values still come
  // back through args.
  ASSERT_EQ(quillane_call(probe, "Swap", args, 2, nullptr), QUILLANE_S_OK);
  EXPECT_STREQ(args[0].value.string.data, "right");
  EXPECT_STREQ(args[1].value.string.data, "left");

  // Two equal strings stay equal after the swap, so neither argument changed value.
  quillane_variant same[2] = {text("x"), text("x")};
  const char* before = same[0].value.string.data;
  ASSERT_EQ(quillane_call(probe, "Swap", same, 2, nullptr), QUILLANE_S_OK);
  // The same buffer pointer shows that an argument whose value did not change was left in place
  // rather than reallocated.
  EXPECT_EQ(same[0].value.string.data, before);
  for (quillane_variant& v : args) quillane_variant_clear(&v);
  for (quillane_variant& v : same) quillane_variant_clear(&v);
}

TEST_F(CInterface, PropertiesAreLetOrSetByTheirValue) {
  quillane_variant number = quillane_variant_int32(42), read = quillane_variant_empty();
  // An int32 value is not an object, so this assignment goes to the let of Value (dispatch id 5).
  ASSERT_EQ(quillane_set_property(probe, "Value", &number), QUILLANE_S_OK);
  // The lower-case "value" still finds the property, so names are matched regardless of case.
  ASSERT_EQ(quillane_get_property(probe, "value", &read), QUILLANE_S_OK);
  EXPECT_EQ(read.type, QUILLANE_VT_INT32);
  EXPECT_EQ(read.value.int32, 42);

  quillane_object* other = nullptr;
  ASSERT_EQ(quillane_create_object("Test.Probe", &other), QUILLANE_S_OK);
  quillane_variant child = quillane_variant_empty();
  // The setter takes a reference of its own, which is why other can be released straight after.
  ASSERT_EQ(quillane_variant_set_object(&child, other), QUILLANE_S_OK);
  quillane_release(other);  // the variant holds a reference of its own
  // An object value is routed to the set of Child rather than to a let.
  ASSERT_EQ(quillane_set_property(probe, "Child", &child), QUILLANE_S_OK);
  ASSERT_EQ(quillane_get_property(probe, "Child", &read), QUILLANE_S_OK);  // the Long is freed first
  ASSERT_EQ(read.type, QUILLANE_VT_OBJECT);
  EXPECT_STREQ(quillane_class_name(read.value.object), "Probe");
  quillane_variant_clear(&read);
  quillane_variant_clear(&child);

  // An object-typed variant with a null handle stands for no object; the set accepts it, and the
  // get returns an object type with a null handle.
  quillane_variant nothing = quillane_variant_empty();
  nothing.type = QUILLANE_VT_OBJECT;
  ASSERT_EQ(quillane_set_property(probe, "Child", &nothing), QUILLANE_S_OK);
  ASSERT_EQ(quillane_get_property(probe, "Child", &read), QUILLANE_S_OK);
  EXPECT_EQ(read.type, QUILLANE_VT_OBJECT);
  EXPECT_EQ(read.value.object, nullptr);
}

// Answers holds what one advised callback has seen and what it replies. When releaseOnEvent is
// set, it points at a handle that the callback releases and then sets to null while the event is
// running.
struct Answers {
  std::vector<std::string> seen;
  const char* reply = "";
  quillane_object** releaseOnEvent = nullptr;
};

// Answer records one line per event as event/id/count/first argument/class name, so Probe.Ask(3)
// yields "Question/7/2/3/Probe". It reads args[0] as an int32 and writes args[1], so it needs an
// event with at least two arguments shaped like Question.
void Answer(quillane_object* object, const char* event, int32_t id, quillane_variant* args, size_t count,
            void* user) {
  auto* answers = static_cast<Answers*>(user);
  answers->seen.push_back(std::string(event) + "/" + std::to_string(id) + "/" + std::to_string(count) + "/" +
                          std::to_string(args[0].value.int32) + "/" + quillane_class_name(object));
  // Writing into args[1] is the only way the reply reaches the raiser, because Question passes
  // answer by reference.
  quillane_variant_set_string(&args[1], answers->reply);
  if (answers->releaseOnEvent) {
    // The pointer is set to null after the release so the test can tell afterwards that the
    // release happened inside the event.
    quillane_release(*answers->releaseOnEvent);
    *answers->releaseOnEvent = nullptr;
  }
}

TEST_F(CInterface, ACallbackSeesEachEventAndItsAnswerReachesTheRaiser) {
  Answers answers;
  answers.reply = "是";
  std::uint32_t cookie = 0;
  // cookie identifies this subscription, and quillane_unadvise needs it to remove the subscription
  // later.
  ASSERT_EQ(quillane_advise(probe, Answer, &answers, &cookie), QUILLANE_S_OK);
  quillane_variant n = quillane_variant_int32(3), reply = quillane_variant_empty();
  ASSERT_EQ(quillane_call(probe, "Ask", &n, 1, &reply), QUILLANE_S_OK) << quillane_last_error_description();
  EXPECT_STREQ(reply.value.string.data, "是");
  // Only one entry is expected, so the single advise produced exactly one call for the one raised
  // event.
  EXPECT_EQ(answers.seen, std::vector<std::string>{"Question/7/2/3/Probe"});

  ASSERT_EQ(quillane_unadvise(probe, cookie), QUILLANE_S_OK);
  // reply still holds "是" from the first call; the call replaces it, and with no sink advised Ask
  // returns its initial empty answer.
  ASSERT_EQ(quillane_call(probe, "Ask", &n, 1, &reply), QUILLANE_S_OK);
  EXPECT_EQ(answers.seen.size(), 1u);
  EXPECT_STREQ(reply.value.string.data, "");
  quillane_variant_clear(&reply);
}

TEST_F(CInterface, ACallbackMayReleaseTheHandleItWasAdvisedThroughInTheMiddleOfAnEvent) {
  quillane_object* second = nullptr;
  quillane_variant self = quillane_variant_empty();
  // quillane_variant_set_object gives a second handle to the same object, distinct from probe.
  ASSERT_EQ(quillane_variant_set_object(&self, probe), QUILLANE_S_OK);
  second = self.value.object;
  // self is overwritten rather than cleared: clearing would release the handle that second now
  // owns.
  self = quillane_variant_empty();  // the test owns the handle now

  Answers releasing, later;
  releasing.reply = "first";
  // The releasing sink is advised first, so it runs before later and releases second before
  // later's turn.
  releasing.releaseOnEvent = &second;
  later.reply = "second";
  std::uint32_t cookie = 0;
  ASSERT_EQ(quillane_advise(second, Answer, &releasing, &cookie), QUILLANE_S_OK);
  // cookie is overwritten and never used to unadvise; the subscriptions are expected to end when
  // second is released.
  ASSERT_EQ(quillane_advise(second, Answer, &later, &cookie), QUILLANE_S_OK);

  quillane_variant n = quillane_variant_int32(1), reply = quillane_variant_empty();
  // The event is raised through probe, which stays valid, while the handle both sinks were advised
  // through is released mid-event.
  ASSERT_EQ(quillane_call(probe, "Ask", &n, 1, &reply), QUILLANE_S_OK);
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(later.seen.empty()) << "a callback ran after its handle was released";
  // The reply is "first" because only the releasing sink answered.
  EXPECT_STREQ(reply.value.string.data, "first");
  quillane_variant_clear(&reply);
}

TEST_F(CInterface, FailuresAreResultCodesWithTheErrorLeftForTheCaller) {
  // A null argument array is accepted when the count is 0.
  ASSERT_EQ(quillane_call(probe, "Fail", nullptr, 0, nullptr), QUILLANE_E_EXCEPTION);
  EXPECT_EQ(quillane_last_error_number(), kObjectErrorBase + 513);
  EXPECT_STREQ(quillane_last_error_source(), "Probe.Fail");
  EXPECT_STREQ(quillane_last_error_description(), "探针失败");

  quillane_variant bad = quillane_variant_empty();
  bad.type = static_cast<quillane_vartype>(4);  // Single: not a type the library carries
  EXPECT_EQ(quillane_call(probe, "Echo", &bad, 1, nullptr), QUILLANE_E_INVALIDARG);
  EXPECT_EQ(quillane_last_error_number(), 5);
  // A string variant with a null data pointer and a non-zero length must be refused, not read.
  quillane_variant dangling = quillane_variant_empty();
  dangling.type = QUILLANE_VT_STRING;
  dangling.value.string.length = 3;  // a length without its text
  EXPECT_EQ(quillane_call(probe, "Echo", &dangling, 1, nullptr), QUILLANE_E_INVALIDARG);

  // Each of these null pointers is refused with QUILLANE_E_POINTER before any member runs.
  EXPECT_EQ(quillane_call(probe, "Echo", nullptr, 1, nullptr), QUILLANE_E_POINTER);
  EXPECT_EQ(quillane_call(nullptr, "Echo", nullptr, 0, nullptr), QUILLANE_E_POINTER);
  EXPECT_EQ(quillane_call(probe, nullptr, nullptr, 0, nullptr), QUILLANE_E_POINTER);
  EXPECT_EQ(quillane_get_property(probe, "Value", nullptr), QUILLANE_E_POINTER);
  EXPECT_EQ(quillane_advise(probe, nullptr, nullptr, nullptr), QUILLANE_E_POINTER);
  EXPECT_EQ(quillane_variant_set_string(nullptr, "x"), QUILLANE_E_POINTER);
  // A null args pointer is refused for a count of 2 as well as 1, even though Echo takes only one
  // argument.
  EXPECT_EQ(quillane_call(probe, "Echo", nullptr, 2, nullptr), QUILLANE_E_POINTER);
  // A count no member takes is refused before the arguments are read, whatever args points at.
  for (size_t count : {static_cast<size_t>(-1), size_t{1} << 31, size_t{QUILLANE_MAX_ARGUMENTS} + 1}) {
    // bad is a single variant, so reading it as an array of this count would go past it; the
    // refusal comes from the count alone. static_cast<size_t>(-1) is the largest size_t.
    EXPECT_EQ(quillane_call(probe, "Echo", &bad, count, nullptr), QUILLANE_E_INVALIDARG) << count;
    EXPECT_EQ(quillane_last_error_number(), 5) << count;
  }

  // With no argument, Echo's one required argument is missing, so the error comes through as an
  // exception numbered 449.
  EXPECT_EQ(quillane_call(probe, "Echo", nullptr, 0, nullptr), QUILLANE_E_EXCEPTION);
  EXPECT_EQ(quillane_last_error_number(), 449);  // argument not optional
  quillane_variant result = quillane_variant_empty();
  // A successful call resets the last error to number 0 with an empty description.
  ASSERT_EQ(quillane_get_property(probe, "Value", &result), QUILLANE_S_OK);
  EXPECT_EQ(quillane_last_error_number(), 0);
  EXPECT_STREQ(quillane_last_error_description(), "");
}

// A handle given back is refused by every function that takes one, on whatever thread, and is never
// taken for an object made after it at the same place.
TEST_F(CInterface, AReleasedOrForgedHandleIsRefusedByEveryFunctionThatTakesOne) {
  quillane_object* released = nullptr;
  // This object is advised and then released, so both the handle and the cookie below refer to
  // something that is gone.
  ASSERT_EQ(quillane_create_object("Test.Probe", &released), QUILLANE_S_OK);
  std::uint32_t cookie = 0;
  Answers answers;
  ASSERT_EQ(quillane_advise(released, Answer, &answers, &cookie), QUILLANE_S_OK);
  ASSERT_EQ(quillane_release(released), QUILLANE_S_OK);
  quillane_object* later = nullptr;
  // later is created after the release and may take the freed memory, so the checks must not
  // mistake released for it.
  ASSERT_EQ(quillane_create_object("Test.Probe", &later), QUILLANE_S_OK);
  quillane_class_factory* factory = nullptr;
  ASSERT_EQ(DllGetClassObject("{DFC9E8EF-966B-11D7-9E78-00E01869F6B0}", nullptr, &factory), QUILLANE_S_OK);
  // The factory is released at once, so factory is itself a released handle and is used below only
  // to be refused.
  ASSERT_EQ(quillane_factory_release(factory), QUILLANE_S_OK);
  auto* forged = reinterpret_cast<quillane_object*>(&answers);  // memory that is no handle
  auto* factoryAsObject = reinterpret_cast<quillane_object*>(factory);

  using Use = std::function<quillane_result(quillane_object*)>;
  // Each entry passes a handle to a different entry point that takes one, including as an object
  // nested in an argument or a property value, and as a factory; every entry is run against both
  // bad handles.
  const std::pair<const char*, Use> uses[] = {
      {"call", [](quillane_object* h) { return quillane_call(h, "Echo", nullptr, 0, nullptr); }},
      {"get", [](quillane_object* h) {
         quillane_variant out = quillane_variant_empty();
         return quillane_get_property(h, "Value", &out);
       }},
      {"set", [](quillane_object* h) {
         quillane_variant v = quillane_variant_int32(1);
         return quillane_set_property(h, "Value", &v);
       }},
      {"advise", [&](quillane_object* h) {
         std::uint32_t c = 0;
         return quillane_advise(h, Answer, &answers, &c);
       }},
      {"unadvise", [&](quillane_object* h) { return quillane_unadvise(h, cookie); }},
      {"release", [](quillane_object* h) { return quillane_release(h); }},
      {"class name", [](quillane_object* h) {
         // quillane_class_name has no result code, so it returns "" and the entry returns the last
         // error number for the loop to compare.
         EXPECT_STREQ(quillane_class_name(h), "");
         return quillane_last_error_number();
       }},
      {"variant of it", [](quillane_object* h) {
         quillane_variant v = quillane_variant_empty();
         return quillane_variant_set_object(&v, h);
       }},
      {"argument", [this](quillane_object* h) {
         quillane_variant arg = quillane_variant_empty();
         arg.type = QUILLANE_VT_OBJECT;
         arg.value.object = h;
         return quillane_call(probe, "Echo", &arg, 1, nullptr);
       }},
      {"property value", [this](quillane_object* h) {
         quillane_variant arg = quillane_variant_empty();
         arg.type = QUILLANE_VT_OBJECT;
         arg.value.object = h;
         return quillane_set_property(probe, "Child", &arg);
       }},
      {"variant clear", [](quillane_object* h) {
         quillane_variant v = quillane_variant_empty();
         v.type = QUILLANE_VT_OBJECT;
         v.value.object = h;
         quillane_result r = quillane_variant_clear(&v);
         EXPECT_EQ(v.type, QUILLANE_VT_EMPTY);
         return r;
       }},
      {"factory create", [](quillane_object* h) {
         quillane_object* made = nullptr;
         return quillane_factory_create_instance(reinterpret_cast<quillane_class_factory*>(h), &made);
       }},
      {"factory release", [](quillane_object* h) {
         return quillane_factory_release(reinterpret_cast<quillane_class_factory*>(h));
       }},
  };
  for (const auto& [what, use] : uses) {
    for (quillane_object* handle : {released, forged}) {
      EXPECT_EQ(use(handle), QUILLANE_E_HANDLE) << what;
      EXPECT_EQ(quillane_last_error_number(), QUILLANE_E_HANDLE) << what;
      // The description mentions "released" for a forged pointer as well, so a caller cannot tell
      // the two apart by the text.
      EXPECT_NE(std::string(quillane_last_error_description()).find("released"), std::string::npos) << what;
    }
  }
  // A released factory is not taken as an object handle.
  EXPECT_EQ(quillane_call(factoryAsObject, "Echo", nullptr, 0, nullptr), QUILLANE_E_HANDLE);
  // A null handle is the one pointer quillane_release accepts as a no-op.
  EXPECT_EQ(quillane_release(nullptr), QUILLANE_S_OK);

  // The handle made after the release still works, and its successful calls leave the last error
  // at 0.
  quillane_variant value = quillane_variant_int32(5), read = quillane_variant_empty();
  ASSERT_EQ(quillane_set_property(later, "Value", &value), QUILLANE_S_OK);
  ASSERT_EQ(quillane_get_property(later, "Value", &read), QUILLANE_S_OK);
  EXPECT_EQ(read.value.int32, 5);
  EXPECT_STREQ(quillane_class_name(later), "Probe");
  EXPECT_EQ(quillane_last_error_number(), 0);
  EXPECT_EQ(quillane_release(later), QUILLANE_S_OK);
}

// Threads that each make, use and give back handles of their own share the one table of handles.
TEST_F(CInterface, ThreadsMakeAndReleaseHandlesSideBySide) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  // Four threads each do 500 create/release rounds, so 2000 handles pass through the shared handle
  // table.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        // The test's own class is registered on the main thread only: these use a public one.
        quillane_object* own = nullptr;
        // The second release of the same handle must be refused even while other threads are
        // creating handles that may reuse its place.
        if (quillane_create_object("Quillane.clsDepartment", &own) != QUILLANE_S_OK ||
            std::string(quillane_class_name(own)) != "clsDepartment" || quillane_release(own) != QUILLANE_S_OK ||
            quillane_release(own) != QUILLANE_E_HANDLE)
          ++failures;
      }
    });
  for (std::thread& thread : threads) thread.join();
  // failures is atomic because every worker thread increments it.
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quillane
