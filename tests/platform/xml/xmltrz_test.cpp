/*
 * Tests the XML record reader and writer. TrzWriter turns a TrzRecords vector of TrzRecord trees
 * into document text checked against an XSD, and TrzReader turns such text back into records; both
 * return false and fill error text on failure. Each fixture test gets a fresh temporary directory
 * holding Common.xsd and the schemas it writes. Results are compared through describe, which
 * flattens a record tree into one canonical string. Further tests drive lower pieces directly: the
 * schema loader and event-driven reader, the UTF-8 character check, the late-bound components, and
 * the conversions between texts and values by simple type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/automation/automation.h"
#include "platform/xml/TrzReader.h"
#include "platform/xml/TrzRecord.h"
#include "platform/xml/TrzRecords.h"
#include "platform/xml/TrzRegistry.h"
#include "platform/xml/TrzWriter.h"
#include "platform/xml/libxml_support.h"
#include "platform/xml/record_stream.h"
#include "platform/xml/record_values.h"
#include "support/environment.h"

namespace quillane {
namespace {

using RecordPtr = std::shared_ptr<TrzRecord>;
using VectorPtr = std::shared_ptr<TrzRecords>;

// A record schema as the shipped ones are built: the shared pieces, its own types, and a Root holding
// the record elements.
std::string recordSchema(const std::string& types, const std::string& recordElement) {
  // The types text lands at the schema's top level after the include, and recordElement lands
  // inside Root's sequence. Types such as LinkRef and BarCodes, which the record schemas use
  // without declaring, can only come from the included Common.xsd. The fixture therefore copies
  // that file next to every schema it writes. Root requires the namespace attribute, which the
  // error tests leave out on purpose.
  return R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
  <xs:include schemaLocation="Common.xsd"/>)" +
         types + R"(
  <xs:element name="Root">
    <xs:complexType>
      <xs:sequence>)" +
         recordElement + R"(
      </xs:sequence>
      <xs:attribute name="VelmoraNameSpace" type="xs:string" use="required"/>
    </xs:complexType>
  </xs:element>
</xs:schema>)";
}

// A record format with every kind of child: values of several simple types, a nested link, a vector of
// records and a vector of values.
const std::string kSampleXsd = recordSchema("", R"(
        <xs:element name="Sample" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="Number" type="xs:string"/>
              <xs:element name="Name" type="xs:string" minOccurs="0"/>
              <xs:element name="Level" type="xs:int" minOccurs="0"/>
              <xs:element name="IsDelete" type="xs:boolean" minOccurs="0"/>
              <xs:element name="Price" type="xs:double" minOccurs="0"/>
              <xs:element name="Created" type="xs:dateTime" minOccurs="0"/>
              <xs:element name="Parent" type="LinkRef" minOccurs="0"/>
              <xs:element name="BarCodes" type="BarCodes" minOccurs="0" maxOccurs="unbounded"/>
              <xs:element name="Tag" type="xs:string" minOccurs="0" maxOccurs="unbounded"/>
              <xs:element name="Note" type="xs:string" minOccurs="0"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>)");

// Item classes: the records of a class are a vector of a named complex type.
const std::string kItemClassXsd = recordSchema(R"(
  <xs:complexType name="Item">
    <xs:sequence>
      <xs:element name="Number" type="xs:string"/>
      <xs:element name="BarCodes" type="BarCodes" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>)",
                                               R"(
        <xs:element name="ItemClass" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="Name" type="xs:string"/>
              <xs:element name="Item" type="Item" minOccurs="0" maxOccurs="unbounded"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>)");

// A canonical text of a value, records and vectors included, for comparing whole trees.
std::string describe(const Variant& v) {
  // Records print as {key=value,...} in Entries order, vectors as [...], any other object as
  // "object", and plain values as TypeName:text. Key order therefore counts in every comparison.
  // Example: a record whose only key is Number with text "1" prints as {Number=String:1}.
  if (const ObjectRef* o = v.tryAs<ObjectRef>()) {
    std::string text;
    if (auto r = std::dynamic_pointer_cast<TrzRecord>(*o)) {
      // The comma goes in only once text holds something, so no string starts with a separator.
      for (const auto& [key, value] : r->Entries()) text += (text.empty() ? "" : ",") + key + "=" + describe(value);
      return "{" + text + "}";
    }
    if (auto vec = std::dynamic_pointer_cast<TrzRecords>(*o)) {
      for (const Variant& entry : *vec) text += (text.empty() ? "" : ",") + describe(entry);
      return "[" + text + "]";
    }
    return "object";
  }
  // A null value still shows its type name, followed by an empty text after the colon.
  return TypeName(v) + ":" + (v.isNull() ? "" : CStr(v));
}

// Keys are set in list order, and that order is what describe later prints.
RecordPtr record(std::initializer_list<std::pair<const char*, Variant>> entries) {
  auto r = std::make_shared<TrzRecord>();
  for (const auto& [key, value] : entries) r->SetValue(key, value);
  return r;
}

// Entries are added in list order. Item and Count are 1-based elsewhere in these tests, so the
// first entry is Item(1).
VectorPtr vector(std::initializer_list<Variant> entries) {
  auto v = std::make_shared<TrzRecords>();
  for (const Variant& e : entries) v->Add(e);
  return v;
}

// Default member initializers run before the constructor body, and sampleXsd and itemClassXsd
// write into dir. So dir must stay declared above them. Common.xsd is copied in the body, which is
// before any test reads a schema.
class XmlTrzTest : public ::testing::Test {
 protected:
  XmlTrzTest() {
    std::filesystem::copy_file(std::string(QUILLANE_SOURCE_DATA_DIR) + "/schema/Common.xsd", dir.file("Common.xsd"));
  }

  // The output starts as "left over", so the failing cases can see that the writer empties it
  // rather than leaving it alone. The first check ties the boolean result to whether error text
  // was set.
  std::string write(const VectorPtr& vect, const std::string& xsd, const std::string& type, std::string& error) {
    std::string xml = "left over";
    bool ok = TrzWriter().OutputXMLString(vect, xml, xsd, type, error);
    EXPECT_EQ(ok, error.empty());
    return xml;
  }
  // vect starts null, so the non-null check proves the reader always hands back a vector, even
  // when it fails.
  VectorPtr read(const std::string& xml, const std::string& xsd, const std::string& type, std::string& error) {
    VectorPtr vect;
    bool ok = TrzReader().InputXMLString(vect, xml, xsd, type, error);
    EXPECT_EQ(ok, error.empty());
    EXPECT_NE(vect, nullptr);  // never null, also on failure
    return vect;
  }

  testing::TempDir dir;
  std::string sampleXsd = dir.write("Sample.xsd", kSampleXsd);
  std::string itemClassXsd = dir.write("ItemClass.xsd", kItemClassXsd);
};

// The first record carries every kind of child, with the characters markup has to escape. The
// second carries an empty text, an empty link, an empty vector and a vector of three.
TEST_F(XmlTrzTest, RecordsRoundTripThroughText) {
  auto full = record({{"Number", "01.&<>\"'"},
                      {"Name", "销售部 & <总部>"},
                      {"Level", std::int32_t{3}},
                      {"IsDelete", true},
                      {"Price", 12.5},
                      {"Created", Variant(MakeDate(2024, 1, 2, 10, 20, 30))},
                      {"Parent", Variant(record({{"Number", "01"}, {"Name", "总部"}, {"UUID", "{A-1}"}}))},
                      {"BarCodes", Variant(vector({Variant(record({{"BarCode", "690"}, {"Remark", "箱"}})),
                                                   Variant(record({{"BarCode", "691"}, {"Remark", Variant::null()}}))}))},
                      {"Tag", Variant(vector({"only"}))},
                      {"Note", Variant::null()}});
  auto sparse = record({{"Number", "02"},
                        {"Name", ""},
                        {"Parent", Variant(std::make_shared<TrzRecord>())},
                        {"BarCodes", Variant(std::make_shared<TrzRecords>())},
                        {"Tag", Variant(vector({"a", "b", "c"}))}});
  std::string error;
  // Both records go out in one document against the Sample schema.
  std::string xml = write(vector({Variant(full), Variant(sparse)}), sampleXsd, "Sample", error);
  ASSERT_EQ(error, "");

  // rfind with position 0 checks that the text starts with this. It shows there is no encoding
  // attribute and nothing between the declaration, Root and the first record.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Sample\"><Sample><Number>", 0), 0u) << xml;
  // 7 is the length of "</Root>", so this checks the document ends there with no trailing newline.
  EXPECT_EQ(xml.substr(xml.size() - 7), "</Root>");
  EXPECT_EQ(xml.find("encoding"), std::string::npos);
  EXPECT_EQ(xml.find("Note"), std::string::npos);  // Null is left out
  EXPECT_NE(xml.find("<Created>2024-01-02T10:20:30</Created>"), std::string::npos);
  EXPECT_NE(xml.find("<IsDelete>true</IsDelete>"), std::string::npos);

  // The text is read back against the same schema, and the whole trees are compared below.
  VectorPtr back = read(xml, sampleXsd, "Sample", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(back->Count(), 2);
  // Level was set as a 32-bit int but comes back as Long, and IsDelete comes back as True. Remark
  // set to null is gone from the second BarCode. A single Tag is still a vector, because the
  // schema makes Tag unbounded.
  EXPECT_EQ(describe(back->Items()[0]),
            "{Number=String:01.&<>\"',Name=String:销售部 & <总部>,Level=Long:3,IsDelete=Boolean:True,"
            "Price=Double:12.5,Created=Date:2024-01-02 10:20:30,Parent={Number=String:01,Name=String:总部,"
            "UUID=String:{A-1}},BarCodes=[{BarCode=String:690,Remark=String:箱},{BarCode=String:691}],"
            "Tag=[String:only]}");
  // An empty link is an empty record, an empty text a text; a vector of zero comes back as no key, which
  // readers of a vector treat as an empty list.
  EXPECT_EQ(describe(back->Items()[1]), "{Number=String:02,Name=String:,Parent={},Tag=[String:a,String:b,String:c]}");
}

// The markup is written straight out, not serialised from a tree: it must be what libxml2 would write.
TEST_F(XmlTrzTest, TheMarkupIsWhatLibxml2WouldSerialise) {
  // The Number text holds every character that needs escaping, plus CR, LF, a tab and a non-ASCII
  // letter. It is paired with an empty text, an empty record and a vector with an empty entry.
  auto r = record({{"Number", "a&b<c>d\"e'f\r\ng\t中"},
                   {"Name", ""},
                   {"Parent", Variant(std::make_shared<TrzRecord>())},
                   {"Tag", Variant(vector({"x", ""}))}});
  std::string error;
  // In text content only &, < and > are escaped, and CR becomes &#13; while LF and tab stay as
  // they are. Empty texts and empty records collapse to self-closing tags, and the empty vector
  // entry becomes <Tag/>.
  EXPECT_EQ(write(vector({Variant(r)}), sampleXsd, "Sample", error),
            "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Sample\"><Sample><Number>a&amp;b&lt;c&gt;d\"e'f&#13;\ng\t中"
            "</Number><Name/><Parent/><Tag>x</Tag><Tag/></Sample></Root>");
  EXPECT_EQ(error, "");
  // With no records at all, Root closes on itself, keeping only its namespace attribute.
  EXPECT_EQ(write(vector({}), sampleXsd, "Sample", error), "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Sample\"/>");

  // A value many times longer than the document so far, every character of it escaped.
  std::string escapes, written;
  // Each pass adds 3 characters of input and 14 of expected output. After 40000 passes, 120000
  // characters must come out as 560000, which exercises output growth well past the document head.
  for (int k = 0; k < 40000; ++k) escapes += "&\r<", written += "&amp;&#13;&lt;";
  EXPECT_EQ(write(vector({Variant(record({{"Number", escapes}}))}), sampleXsd, "Sample", error),
            "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Sample\"><Sample><Number>" + written +
                "</Number></Sample></Root>");
}

// Records of one document need not carry the same keys: each key is written by its own type, whatever
// the key in its place was in the record before.
TEST_F(XmlTrzTest, EachKeyIsWrittenByItsOwnTypeWhereverItStands) {
  // The three records differ in which keys they carry and in where those keys fall. Name gets a
  // boolean although the schema types it as a string.
  std::string error;
  std::string xml = write(vector({Variant(record({{"Number", "1"}, {"Name", Variant(true)}, {"IsDelete", Variant(true)}})),
                                  Variant(record({{"Number", "2"}, {"IsDelete", Variant(true)}})),
                                  Variant(record({{"Number", "3"}, {"Name", Variant(true)}}))}),
                          sampleXsd, "Sample", error);
  EXPECT_EQ(error, "");
  // Name is xs:string, so true is written as CStr's "True". IsDelete is xs:boolean, so it is
  // written as "true". This holds in every record, whichever keys the record before it had.
  EXPECT_EQ(xml, "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Sample\"><Sample><Number>1</Number><Name>True</Name>"
                 "<IsDelete>true</IsDelete></Sample><Sample><Number>2</Number><IsDelete>true</IsDelete></Sample>"
                 "<Sample><Number>3</Number><Name>True</Name></Sample></Root>");
}

// The same value with every record and vector in it copied: a tree in which no record stands twice.
Variant copied(const Variant& v) {
  // Records and vectors are rebuilt recursively, and everything else comes back unchanged, other
  // objects included. A record that holds itself would recurse without end here, so only acyclic
  // trees may be passed in.
  if (const ObjectRef* o = v.tryAs<ObjectRef>()) {
    if (auto r = std::dynamic_pointer_cast<TrzRecord>(*o)) {
      auto copy = std::make_shared<TrzRecord>();
      for (const auto& [key, value] : r->Entries()) copy->SetValue(key, copied(value));
      return Variant(copy);
    }
    if (auto vec = std::dynamic_pointer_cast<TrzRecords>(*o)) {
      auto copy = std::make_shared<TrzRecords>();
      for (const Variant& entry : *vec) copy->Add(copied(entry));
      return Variant(copy);
    }
  }
  return v;
}

// A record that many records hold (a link many records name) is written where it first stands and
// copied where it stands again: each place must still get what a copy of its own would get there, by
// the type of that place, the schema's verdict on it and the depth at which it stands.
TEST_F(XmlTrzTest, ARecordThatStandsInManyPlacesIsWrittenAsACopyOfItsOwnWouldBe) {
  // Flagged and Plain differ only in Flag's type: boolean in one, string in the other. Coded
  // requires a Code element, which the flag record lacks, so Coded refuses it. Node nests through
  // Tree with no depth limit.
  const std::string types = R"(
  <xs:complexType name="Flagged"><xs:sequence>
    <xs:element name="Number" type="xs:string" minOccurs="0"/>
    <xs:element name="Flag" type="xs:boolean" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="Plain"><xs:sequence>
    <xs:element name="Number" type="xs:string" minOccurs="0"/>
    <xs:element name="Flag" type="xs:string" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="Coded"><xs:sequence>
    <xs:element name="Code" type="xs:string"/>
    <xs:element name="Number" type="xs:string" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="Node"><xs:sequence>
    <xs:element name="Number" type="xs:string" minOccurs="0"/>
    <xs:element name="Tree" type="Node" minOccurs="0"/>
  </xs:sequence></xs:complexType>)";
  // These children are common to both schemas. schemaOf appends any extra particles after them.
  const std::string elements = R"(
              <xs:element name="Number" type="xs:string"/>
              <xs:element name="Parent" type="LinkRef" minOccurs="0"/>
              <xs:element name="Flagged" type="Flagged" minOccurs="0"/>
              <xs:element name="Plain" type="Plain" minOccurs="0"/>
              <xs:element name="Coded" type="Coded" minOccurs="0"/>
              <xs:element name="Tree" type="Node" minOccurs="0"/>)";
  auto schemaOf = [&](const std::string& more) {
    return recordSchema(types, R"(
        <xs:element name="Shared" minOccurs="0" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>)" + elements + more + R"(
            </xs:sequence>
          </xs:complexType>
        </xs:element>)");
  };
  // The writer's own check knows the first schema; the choice in the second leaves it to libxml2.
  const std::string xsds[] = {
      dir.write("Shared.xsd", schemaOf("")),
      dir.write("SharedChoice.xsd",
                schemaOf(R"(<xs:choice minOccurs="0"><xs:element name="A" type="xs:string"/>)"
                         R"(<xs:element name="B" type="xs:string"/></xs:choice>)")),
  };

  // One link record held by several records, so the writer meets the very same object more than
  // once.
  auto link = record({{"Number", "01"}, {"Name", "总部 & <分部>"}, {"UUID", "{L}"}});
  auto flag = record({{"Number", "7"}, {"Flag", Variant(true)}});
  auto empty = std::make_shared<TrzRecord>();
  // A tree of records, which the schema lets nest as deep as it goes: nested stands in it first two
  // levels deep, then so deep that its own child is too deep.
  auto nested = record({{"Number", "N"}, {"Tree", Variant(record({{"Number", "M"}}))}});
  // deep builds a chain of levels records through Tree and hangs nested at its bottom. Example:
  // deep(2) gives D, then 1, then nested, then M.
  auto deep = [&](int levels) {
    RecordPtr top = record({{"Number", "D"}});
    RecordPtr at = top;
    for (int k = 1; k < levels; ++k) {
      auto below = record({{"Number", std::to_string(k)}});
      at->SetObject("Tree", below);
      at = below;
    }
    at->SetObject("Tree", nested);
    return top;
  };
  // This is like vector, but takes RecordPtr directly so the cases read shorter.
  auto page = [](std::initializer_list<RecordPtr> records) {
    auto v = std::make_shared<TrzRecords>();
    for (const RecordPtr& r : records) v->Add(Variant(r));
    return v;
  };
  // written tells whether the writer is expected to succeed for that page.
  struct Case {
    const char* what;
    VectorPtr vect;
    bool written;
  };
  const std::vector<Case> cases = {
      {"one link in every record",
       page({record({{"Number", "1"}, {"Parent", Variant(link)}}), record({{"Number", "2"}, {"Parent", Variant(link)}}),
             record({{"Number", "3"}, {"Parent", Variant(link)}})}),
       true},
      {"one record under elements of other types",
       page({record({{"Number", "1"}, {"Flagged", Variant(flag)}, {"Plain", Variant(flag)}}),
             record({{"Number", "2"}, {"Plain", Variant(flag)}}), record({{"Number", "3"}, {"Flagged", Variant(flag)}})}),
       true},
      {"one record under an element whose type refuses it",
       page({record({{"Number", "1"}, {"Plain", Variant(flag)}}), record({{"Number", "2"}, {"Coded", Variant(flag)}})}),
       false},
      {"one empty record",
       page({record({{"Number", "1"}, {"Parent", Variant(empty)}}), record({{"Number", "2"}, {"Parent", Variant(empty)}})}),
       true},
      {"one record of records, the second time too deep", page({deep(2), deep(63)}), false},
  };
  // Every case runs against both schemas, so the writer's own check and the libxml2 fallback must
  // agree.
  for (const std::string& xsd : xsds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " against " + std::filesystem::path(xsd).filename().string());
      std::string sharedError, copiedError;
      // The shared tree and its fully copied twin must give identical text and identical error
      // text. The case's flag then fixes which of the two outcomes both must reach.
      const std::string shared = write(c.vect, xsd, "Shared", sharedError);
      const std::string copy = write(copied(Variant(c.vect)).objectAs<TrzRecords>(), xsd, "Shared", copiedError);
      EXPECT_EQ(shared, copy);
      EXPECT_EQ(sharedError, copiedError);
      EXPECT_EQ(sharedError.empty(), c.written) << sharedError;
    }
  }
}

// BarCodes and Tag each occur once here, yet both must come back as vectors, because the schema
// allows them to repeat.
TEST_F(XmlTrzTest, VectorsFollowTheSchemaNotTheCount) {
  std::string error;
  VectorPtr back = read(
      "<Root VelmoraNameSpace=\"Sample\"><Sample><Number>1</Number><BarCodes><BarCode>9</BarCode></BarCodes>"
      "<Tag>x</Tag></Sample></Root>",
      sampleXsd, "Sample", error);
  ASSERT_EQ(error, "");
  RecordPtr r = back->RecordAt(0);
  ASSERT_NE(r->GetVector("BarCodes"), nullptr);
  EXPECT_EQ(r->GetVector("BarCodes")->Count(), 1);
  ASSERT_NE(r->GetVector("Tag"), nullptr);
  // Item is 1-based, so Item(1) is the only Tag.
  EXPECT_EQ(r->GetVector("Tag")->Item(1), Variant("x"));
}

// This schema reaches its children through an element ref, a group, a complex extension, a
// restricted simple type and a repeating choice. The reader has to resolve all of these to find
// each child's kind and repeat.
TEST_F(XmlTrzTest, TheSchemaShapeFollowsReferencesGroupsAndDerivedTypes) {
  std::string xsd = dir.write("Shapes.xsd", recordSchema(R"(
  <xs:simpleType name="Level"><xs:restriction base="xs:short"><xs:maxInclusive value="9"/></xs:restriction></xs:simpleType>
  <xs:element name="Code" type="xs:string"/>
  <xs:group name="Flags"><xs:sequence><xs:element name="Active" type="xs:boolean" minOccurs="0"/></xs:sequence></xs:group>
  <xs:complexType name="Base"><xs:sequence><xs:element name="Number" type="xs:string"/></xs:sequence></xs:complexType>
  <xs:complexType name="Link">
    <xs:complexContent><xs:extension base="Base"><xs:sequence>
      <xs:element name="Level" type="Level" minOccurs="0"/>
    </xs:sequence></xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:complexType name="Amount"><xs:simpleContent><xs:extension base="xs:decimal">
    <xs:attribute name="currency" type="xs:string"/>
  </xs:extension></xs:simpleContent></xs:complexType>)",
                                                         R"(
        <xs:element name="Shape" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element ref="Code" maxOccurs="unbounded"/>
              <xs:group ref="Flags"/>
              <xs:element name="Link" type="Link" minOccurs="0"/>
              <xs:choice minOccurs="0" maxOccurs="unbounded">
                <xs:element name="Price" type="Amount"/>
                <xs:element name="Note" type="xs:string"/>
              </xs:choice>
            </xs:sequence>
          </xs:complexType>
        </xs:element>)"));
  std::string error;
  VectorPtr back = read(
      "<Root VelmoraNameSpace=\"Shape\"><Shape><Code>A</Code><Active>1</Active><Link><Number>7</Number>"
      "<Level>3</Level></Link><Price currency=\"CNY\">2.5</Price></Shape></Root>",
      xsd, "Shape", error);
  ASSERT_EQ(error, "");
  // The referenced Code and the choice's Price repeat, so they read as vectors. The group's Active
  // reads its "1" as True. Link merges Base's Number with its own Level, read as Long. Price's
  // simple content is read as its Double value, without the currency attribute.
  EXPECT_EQ(describe(back->Items()[0]),
            "{Code=[String:A],Active=Boolean:True,Link={Number=String:7,Level=Long:3},Price=[Double:2.5]}");
}

TEST_F(XmlTrzTest, ReadsTextWhoseDeclarationNamesAnotherEncoding) {
  // Batches cut from a UTF-16 file say so in their declaration, but arrive as the process's UTF-8 text.
  std::string error;
  // The declaration claims UTF-16, but the bytes are UTF-8, and they must still read as the same
  // characters.
  VectorPtr back = read(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Root VelmoraNameSpace=\"Sample\"><Sample><Number>编号</Number>"
      "</Sample></Root>",
      sampleXsd, "Sample", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(back->RecordAt(0)->Item("Number"), Variant("编号"));
}

// Each class record holds its items as a vector of records under the key Item.
TEST_F(XmlTrzTest, ItemClassPagesCarryTheirNamespaceAndReadBack) {
  auto cls = record({{"Name", "颜色"},
                     {"Item", Variant(vector({Variant(record({{"Number", "R"}})), Variant(record({{"Number", "G"}}))}))}});
  std::string error;
  std::string xml = write(vector({Variant(cls)}), itemClassXsd, "ItemClass", error);
  ASSERT_EQ(error, "");
  // The ItemClass element carries a default xmlns of kItemClassNamespace, while Root does not.
  EXPECT_NE(xml.find("<Root VelmoraNameSpace=\"ItemClass\"><ItemClass xmlns=\"" + std::string(kItemClassNamespace) +
                     "\"><Name>颜色</Name><Item><Number>R</Number></Item>"),
            std::string::npos)
      << xml;
  // 19 is the length of "</ItemClass></Root>".
  EXPECT_EQ(xml.substr(xml.size() - 19), "</ItemClass></Root>");
  // 10 is the length of "/ItemClass".
  ASSERT_EQ(kItemClassNamespace.substr(kItemClassNamespace.size() - 10), "/ItemClass");

  VectorPtr back = read(xml, itemClassXsd, "ItemClass", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(describe(back->Items()[0]), "{Name=String:颜色,Item=[{Number=String:R},{Number=String:G}]}");
}

// A plain document is read from its parser's events, without a tree; a comment anywhere sends the same
// document down the tree road. Both give the same records, element for element.
TEST_F(XmlTrzTest, APlainDocumentReadsAsTheTreeReadsIt) {
  // xs:any with skip lets unknown children through. The reader then has to shape them by their
  // content alone.
  std::string openXsd = dir.write("Open.xsd", recordSchema("", R"(
        <xs:element name="Open" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="Number" type="xs:string"/>
              <xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>)"));
  // Names that differ only in case are one key of the record; records of one type whose children come
  // in another order or number than the one before must not take on what that one found.
  std::string allXsd = dir.write("All.xsd", recordSchema("", R"(
        <xs:element name="All" maxOccurs="unbounded">
          <xs:complexType>
            <xs:all>
              <xs:element name="A" type="xs:integer" minOccurs="0"/>
              <xs:element name="a" type="xs:string" minOccurs="0"/>
              <xs:element name="B" type="xs:string" minOccurs="0"/>
            </xs:all>
          </xs:complexType>
        </xs:element>)"));
  // A record may hold a record of its own declaration, whose children come otherwise than those of the
  // one around it, still open: the inner one must not change what the outer one reads against.
  std::string nestedXsd = dir.write("Nested.xsd", recordSchema(R"(
  <xs:complexType name="Node">
    <xs:all>
      <xs:element name="A" type="xs:string" minOccurs="0"/>
      <xs:element name="a" type="xs:string" minOccurs="0"/>
      <xs:element name="B" type="xs:string" minOccurs="0"/>
      <xs:element name="C" type="xs:string" minOccurs="0"/>
      <xs:element name="Sub" type="Node" minOccurs="0"/>
    </xs:all>
  </xs:complexType>)",
                                                              R"(
        <xs:element name="Nested" type="Node" maxOccurs="unbounded"/>)"));
  // first is null where there is no record to check, and then only the two roads are compared.
  struct Case {
    const std::string* xsd;
    const char* type;
    std::string records;  // inside Root
    const char* first;    // the first record read
  };
  // Cases: a Sample with whitespace, character references, a processing instruction and CR LF; an
  // empty Root; open content; xs:all records in changing orders and counts; and Nested records
  // inside one another.
  const Case cases[] = {
      {&sampleXsd, "Sample",
       "\n  <Sample>\n    <Number> 01 &amp; &lt;&#x4E00;&gt; </Number><Name/><Level>3</Level><IsDelete>true</IsDelete>"
       "<Price>2.5</Price><Created>2024-01-05T10:20:30</Created>"
       "<Parent><Number>P</Number><Name>父</Name><UUID>u</UUID></Parent>"
       "<BarCodes><BarCode>9</BarCode></BarCodes><BarCodes><BarCode>8</BarCode><Remark>r</Remark></BarCodes>"
       "<Tag>a</Tag><?note kept out?><Tag>b</Tag><Note>one\r\ntwo\tthree</Note>\n  </Sample>\n"
       "<Sample><Number>2</Number><Parent/><Tag></Tag></Sample>",
       "{Number=String: 01 & <一> ,Name=String:,Level=Long:3,IsDelete=Boolean:True,Price=Double:2.5,"
       "Created=Date:2024-01-05 10:20:30,Parent={Number=String:P,Name=String:父,UUID=String:u},"
       "BarCodes=[{BarCode=String:9},{BarCode=String:8,Remark=String:r}],Tag=[String:a,String:b],"
       "Note=String:one\ntwo\tthree}"},
      {&sampleXsd, "Sample", "", nullptr},
      {&openXsd, "Open",
       "<Open><Number>1</Number><X>a</X><X>b</X><Y><Z>1</Z><Z>2</Z></Y><W> t<V/>u </W><E/><F>  </F>"
       "<G><H>x<I>y</I></H></G></Open>",
       "{Number=String:1,X=[String:a,String:b],Y={Z=[String:1,String:2]},W={V=String:},E=String:,F=String:  ,"
       "G={H={I=String:y}}}"},
      {&allXsd, "All",
       "<All><A>1</A><B>2</B><a>3</a></All><All><A>1</A><B>2</B><a>3</a></All><All><a>3</a><B>2</B><A>1</A></All>"
       "<All><B>2</B><A>1</A></All><All><A>1</A></All><All><A>1</A><B>2</B></All>",
       "{A=String:3,B=String:2}"},
      {&nestedXsd, "Nested",
       "<Nested><Sub><A>1</A><Sub><B>x</B></Sub><a>2</a></Sub></Nested>"
       "<Nested><Sub><A>1</A><Sub><B>x</B><C>y</C><a>z</a></Sub><a>2</a></Sub></Nested>",
       "{Sub={A=String:2,Sub={B=String:x}}}"},
  };
  // Each case is read three ways: streamed from the plain text, by the tree because of a leading
  // comment, and by read on the plain text.
  for (const Case& c : cases) {
    // The plain document has no declaration and no comment, so nothing sends it down the tree
    // road.
    const std::string plain = "<Root VelmoraNameSpace=\"" + std::string(c.type) + "\">" + c.records + "</Root>";
    SCOPED_TRACE(plain);
    std::string error;
    // The schema is loaded directly, so ReadPlainDocument can be called without going through
    // TrzReader.
    auto schema = xml_detail::RecordSchema::Load(*c.xsd, error);
    ASSERT_TRUE(schema) << error;
    TrzRecords streamed;
    ASSERT_TRUE(xml_detail::ReadPlainDocument(streamed, plain, *schema, schema->RecordElement(c.type), c.type));
    // The leading comment is what sends this copy down the tree road.
    VectorPtr tree = read("<!-- by the tree -->" + plain, *c.xsd, c.type, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(streamed.Count(), tree->Count());
    // Both results are compared record by record, 1-based.
    for (std::int32_t k = 1; k <= tree->Count(); ++k) EXPECT_EQ(describe(streamed.Item(k)), describe(tree->Item(k)));
    if (c.first) {
      EXPECT_EQ(describe(streamed.Item(1)), c.first);
    }
    // The public reader on the plain text must match the tree result too, whichever road it takes.
    EXPECT_EQ(describe(Variant(read(plain, *c.xsd, c.type, error))), describe(Variant(tree)));
  }
}

// Each bad input must give an empty vector and error text containing every listed fragment.
TEST_F(XmlTrzTest, BadInputComesBackAsErrorTextNamingTheProblem) {
  struct Case {
    const char* what;
    std::string xml;
    std::string xsd;
    const char* type;
    std::vector<std::string> expected;
  };
  // The schema element is never closed, so the file is not well-formed XML.
  std::string brokenXsd = dir.write("Broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  const std::string good = "<Root VelmoraNameSpace=\"Sample\"><Sample><Number>1</Number></Sample></Root>";
  const std::vector<Case> cases = {
      {"missing XSD", good, dir.file("Nowhere.xsd"), "Sample", {"Nowhere.xsd", "does not exist"}},
      {"XSD that is no XML", good, brokenXsd, "Sample", {"Broken.xsd", "no valid XML schema"}},
      {"type the XSD lacks", good, sampleXsd, "Customer", {"declares no element Customer"}},
      {"text that is no XML", "not a document", sampleXsd, "Sample", {"not well-formed", "line 1"}},
      {"empty text", "", sampleXsd, "Sample", {"not well-formed"}},
      {"truncated document",
       "<Root VelmoraNameSpace=\"Sample\">\n<Sample><Number>1</Number>", sampleXsd, "Sample",
       {"not well-formed", "line 2"}},
      {"unknown element",
       "<Root VelmoraNameSpace=\"Sample\"><Sample><Number>1</Number><Colour>red</Colour></Sample></Root>",
       sampleXsd, "Sample", {"XML文本不符合架构 Sample.xsd: ", "Colour"}},
      {"value of the wrong type",
       "<Root VelmoraNameSpace=\"Sample\"><Sample><Number>1</Number><Level>high</Level></Sample></Root>",
       sampleXsd, "Sample", {"XML文本不符合架构 Sample.xsd: ", "'high'"}},
      {"root attribute missing", "<Root><Sample><Number>1</Number></Sample></Root>", sampleXsd, "Sample",
       {"VelmoraNameSpace"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    VectorPtr back = read(c.xml, c.xsd, c.type, error);
    // On failure the reader returns an empty vector, not a null one; the read helper checks that.
    EXPECT_EQ(back->Count(), 0);
    for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

// Three-byte characters, most of Chinese text, are told valid on a short road: the characters at its
// edges must be judged as every other character is.
TEST(XmlCharsTest, ThreeByteCharactersAreJudgedAsAnyOther) {
  using xml_detail::FirstNonXmlChar;
  using xml_detail::kNotUtf8;
  struct Case {
    const char* text;
    char32_t first;
  };
  // FirstNonXmlChar returns 0 when every character is allowed. It returns the first disallowed
  // code point, or kNotUtf8 when the bytes are malformed. Some cases stop mid-character or have an
  // ASCII letter cut into one.
  for (const Case& c : {Case{"部门0001", 0},
                        Case{"\xE1\x80\x80 \xEC\xBF\xBF \xEE\x80\x80 \xEF\xBF\xBD", 0},
                        Case{"a\xEF\xBF\xBE", 0xFFFE},
                        Case{"\xEF\xBF\xBF", 0xFFFF},
                        Case{"\xED\x9F\xBF", 0},
                        Case{"\xED\xA0\x80", kNotUtf8},
                        Case{"\xE0\x80\x80", kNotUtf8},
                        Case{"\xE0\xA0\x80", 0},
                        Case{"\xE9\x83", kNotUtf8},
                        Case{"\xE9\x83x", kNotUtf8},
                        Case{"\xE9x\x83", kNotUtf8}}) {
    EXPECT_EQ(FirstNonXmlChar(c.text), c.first) << c.text;
  }
}

// self holds itself through Parent, so its tree has no end. The writer must report this as an
// error instead of recursing forever.
TEST_F(XmlTrzTest, DataNoDocumentCanCarryComesBackAsErrorText) {
  auto self = record({{"Number", "1"}});
  self->SetObject("Parent", self);
  struct Case {
    const char* what;
    VectorPtr vect;
    std::vector<std::string> expected;
  };
  // Error texts name the record by 1-based index and the key path, and control characters by their
  // U+ code. Foreign objects are named by class, and schema refusals by element path.
  const std::vector<Case> cases = {
      {"no vector", nullptr, {"no data vector"}},
      {"key that is no element name", vector({Variant(record({{"Number", "1"}, {"Bad Key", "x"}}))}),
       {"record 1, key Bad Key", "no valid XML element name"}},
      {"key that is no element name where the record before had a good one",
       vector({Variant(record({{"Number", "1"}, {"Name", "x"}})), Variant(record({{"Number", "2"}, {"Bad Key", "x"}}))}),
       {"record 2, key Bad Key", "no valid XML element name"}},
      {"control character", vector({Variant(record({{"Number", "a\x01"}}))}), {"key Number", "U+0001"}},
      {"invalid UTF-8", vector({Variant(record({{"Number", "\xff"}}))}), {"key Number", "no valid UTF-8"}},
      {"foreign object", vector({Variant(record({{"Number", Variant(std::make_shared<TrzRegistry>())}}))}),
       {"key Number", "class TrzRegistry"}},
      {"vector in a vector", vector({Variant(record({{"Tag", Variant(vector({Variant(vector({"x"}))}))}}))}),
       {"key Tag", "a vector inside a vector"}},
      {"record that contains itself", vector({Variant(self)}), {"key Parent/Parent", "64 levels"}},
      {"record the schema refuses", vector({Variant(record({{"Name", "no number"}}))}),
       {"数据不符合架构 Sample.xsd: ", "/Root/Sample"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::string xml = write(c.vect, sampleXsd, "Sample", error);
    // The output began as "left over", so an empty result shows the writer clears it on every
    // failure.
    EXPECT_EQ(xml, "");
    for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  // The record holds a shared_ptr to itself, so it is never freed until this reference is dropped.
  self->SetObject("Parent", nullptr);  // break the cycle
}

// The language comes from the environment, and the schema is named by file name only.
TEST_F(XmlTrzTest, ASchemaRefusalSpeaksTheUsersLanguageAndNamesTheSchemaWithoutItsFolder) {
  struct Case {
    const char* language;
    const char* read;   // the start of a refused document's error
    const char* write;  // the start of refused records' error
  };
  const Case cases[] = {{"chs", "XML文本不符合架构 Sample.xsd: ", "数据不符合架构 Sample.xsd: "},
                        {"en", "The XML text does not match the schema Sample.xsd: ",
                         "The data does not match the schema Sample.xsd: "},
                        {"cht", "XML文本不符合架構 Sample.xsd: ", "資料不符合架構 Sample.xsd: "}};
  for (const Case& c : cases) {
    // ScopedEnv sets the variable for this iteration only, so the cases do not leak into one
    // another.
    testing::ScopedEnv language("QUILLANE_LANGUAGE", c.language);
    std::string error;
    read("<Root VelmoraNameSpace=\"Sample\"><Sample><Colour>red</Colour></Sample></Root>", sampleXsd, "Sample", error);
    EXPECT_TRUE(error.starts_with(c.read)) << error;
    write(vector({Variant(record({{"Name", "no number"}}))}), sampleXsd, "Sample", error);
    EXPECT_TRUE(error.starts_with(c.write)) << error;
    // The temporary directory's path must not appear in any of the messages.
    EXPECT_EQ(error.find(dir.path().string()), std::string::npos) << error;
  }
}

// The components are created by name and called with argument vectors. Out-arguments are written
// back into those vectors by position: data, xml, xsd, type, error.
TEST_F(XmlTrzTest, ComponentsWorkLateBoundWithTheirArgumentsWrittenBack) {
  ObjectRef writer = CreateObject("XMLTRZ2.Write");
  std::vector<Variant> out{Variant(vector({Variant(record({{"Number", "7"}}))})), "", sampleXsd, "Sample", "stale"};
  // out[1] receives the document text. out[4] started as "stale" and must be emptied on success.
  EXPECT_EQ(writer->Call("OutputXMLString", out), Variant(true));
  EXPECT_EQ(out[4], Variant(""));

  ObjectRef reader = CreateObject("XMLTRZ2.Read");
  // in[0] starts empty and receives the vector read from the text the writer produced.
  std::vector<Variant> in{Variant(), out[1], sampleXsd, "Sample", ""};
  EXPECT_EQ(reader->Call("InputXMLString", in), Variant(true));
  EXPECT_EQ(describe(in[0]), "[{Number=String:7}]");
}

// Text is kept verbatim, and numeric kinds trim whitespace and accept a leading plus. A value that
// a Long or a Double cannot hold exactly stays a String as written. Boolean takes 1 and false. A
// date with a zone suffix stays a String.
TEST(RecordValuesTest, TextsBecomeValuesByTheirSimpleType) {
  using xml_detail::ValueKind;
  using xml_detail::ValueOfText;
  struct Case {
    const char* text;
    ValueKind kind;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {" 42 ", ValueKind::Text, "String: 42 "},
      {" 42\n", ValueKind::WholeNumber, "Long:42"},
      {"+7", ValueKind::WholeNumber, "Long:7"},
      {"9999999999", ValueKind::WholeNumber, "String:9999999999"},  // beyond a Long: kept as written
      {"-1.5E2", ValueKind::Number, "Double:-150"},
      {"123456789012345678.5", ValueKind::Number, "String:123456789012345678.5"},  // beyond a Double's digits
      {"0.12345678901234567", ValueKind::Number, "String:0.12345678901234567"},
      {"1", ValueKind::Boolean, "Boolean:True"},
      {"false", ValueKind::Boolean, "Boolean:False"},
      {"2024-02-29", ValueKind::Date, "Date:2024-02-29"},
      {"2024-02-29T08:00:00", ValueKind::Date, "Date:2024-02-29 08:00:00"},
      {"2024-02-29T08:00:00Z", ValueKind::Date, "String:2024-02-29T08:00:00Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(ValueOfText(c.text, c.kind)), c.expected) << c.text;
}

// The same boolean is written "true" for a boolean element and "True" for a text one. A date at
// midnight is written without a time. Null becomes an empty text, and the special doubles become
// NaN and -INF.
TEST(RecordValuesTest, ValuesBecomeTextsAsTheSchemaWants) {
  using xml_detail::TextOfValue;
  using xml_detail::ValueKind;
  EXPECT_EQ(TextOfValue(Variant(true), ValueKind::Boolean), "true");
  EXPECT_EQ(TextOfValue(Variant(true), ValueKind::Text), "True");
  EXPECT_EQ(TextOfValue(Variant(MakeDate(2024, 3, 1)), ValueKind::Date), "2024-03-01");
  EXPECT_EQ(TextOfValue(Variant(), ValueKind::Text), "");
  EXPECT_EQ(TextOfValue(Variant(std::int16_t{-1}), ValueKind::WholeNumber), "-1");
  EXPECT_EQ(TextOfValue(Variant(std::nan("")), ValueKind::Number), "NaN");
  EXPECT_EQ(TextOfValue(Variant(-HUGE_VAL), ValueKind::Number), "-INF");
}

// A float keeps CStr's text while 15 digits hold it, and gets the shortest text that reads back as the
// same Double when another program wrote it with 16 or 17.
TEST(RecordValuesTest, AFloatIsWrittenWithEveryDigitItNeedsToReadBackTheSame) {
  using xml_detail::TextOfValue;
  using xml_detail::ValueKind;
  // Each value must be written as this text and then read back to the identical Double.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {20.5, "20.5"},
      {-0.0, "0"},
      {1e20, "1E+20"},
      {1.5e-5, "1.5E-05"},
      {123456789012345.0, "123456789012345"},
      {123456789012345.125, "123456789012345.12"},
      {0.30000000000000004, "0.30000000000000004"},
      {1.0000000000000002, "1.0000000000000002"},
      {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is no Double: its neighbour, whole
      {-1234567890123456.8, "-1234567890123456.8"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},  // few digits of its own: CStr's reads back
  };
  // The round trip runs through ValueOfText, so writer and reader are checked together.
  for (const auto& c : cases) {
    const std::string text = TextOfValue(Variant(c.value), ValueKind::Number);
    EXPECT_EQ(text, c.text);
    // Read back as a Double, or, past 15 digits, as the text a statement converts for its column.
    EXPECT_EQ(CDbl(xml_detail::ValueOfText(text, ValueKind::Number)), c.value) << text;
  }
}

}  // namespace
}  // namespace quillane
