#include "platform/xml/record_schema.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/xml/schema_check.h"
#include "platform/xml/xsd_nodes.h"

namespace quillane::xml_detail {
namespace {

// Deeper type chains than this are no record schema; the rest of the chain is read as text.
constexpr int kMaxTypeDepth = 32;

// Only "unbounded" or a whole number above 1 makes a particle repeat. "3" repeats; "1", "0", an
// absent attribute and "2x" do not.
bool occursMany(const xmlNode* particle) {
  std::string max = Attribute(particle, "maxOccurs");
  if (max == "unbounded") return true;
  unsigned long long n = 0;
  auto [end, ec] = std::from_chars(max.data(), max.data() + max.size(), n);
  return ec == std::errc() && end == max.data() + max.size() && n > 1;
}

// Builtin names not listed here, such as string or anyURI, are read as Text. applyType handles
// anyType before it gets here.
ValueKind builtinKind(const std::string& name) {
  static const std::set<std::string, std::less<>> wholeNumbers = {
      "integer",       "nonPositiveInteger", "negativeInteger", "long",           "int",
      "short",         "byte",               "nonNegativeInteger", "unsignedLong", "unsignedInt",
      "unsignedShort", "unsignedByte",       "positiveInteger"};
  if (name == "boolean") return ValueKind::Boolean;
  if (wholeNumbers.count(name)) return ValueKind::WholeNumber;
  if (name == "decimal" || name == "double" || name == "float") return ValueKind::Number;
  if (name == "date" || name == "dateTime") return ValueKind::Date;
  return ValueKind::Text;
}

}  // namespace

// A value element has no content, so it has no children.
const ElementShape* ElementShape::Child(std::string_view name) const {
  if (!content) return nullptr;
  auto it = content->children.find(name);
  return it == content->children.end() ? nullptr : &it->second;
}

// The global definitions of the schema file and of the files it includes, and the shapes built from them.
struct RecordSchema::Definitions : SchemaGlobals {
  // Keeps every parsed tree alive: the global maps and contents hold pointers to nodes inside
  // these trees.
  std::vector<DocPtr> documents;
  // Holds canonical paths. A file included twice, or in a cycle, is read once. Load records the
  // bytes of each of these files.
  std::set<std::string> loadedFiles;
  // Keyed by the complexType node, so every element of the same named type shares one
  // ComplexShape.
  std::map<const xmlNode*, ComplexShape> contents;  // per complex type; node-based, so pointers stay valid

  bool loadFile(const std::filesystem::path& file, std::string& error);
  ElementShape declaration(const xmlNode* decl, bool repeatedByGroup, int depth);
  void applyType(const xmlNode* context, const std::string& qname, ElementShape& shape, int depth);
  void applyComplexType(const xmlNode* complexType, ElementShape& shape, int depth);
  const ComplexShape* content(const xmlNode* complexType, int depth);
  void addParticles(const xmlNode* node, ComplexShape& shape, bool repeated, int depth);
  ValueKind simpleKind(const xmlNode* simpleType, int depth);
  ValueKind kindOfTypeName(const xmlNode* context, const std::string& qname, int depth);
  ValueKind simpleContentKind(const xmlNode* simpleContent, int depth);
};

// Returns true at once for a file already loaded. When the path cannot be made canonical, the path
// as given is the key.
bool RecordSchema::Definitions::loadFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::string key = std::filesystem::weakly_canonical(file, ec).string();
  if (ec) key = file.string();
  if (!loadedFiles.insert(key).second) return true;
  LibxmlErrors errors;
  DocPtr doc(xmlReadFile(file.c_str(), nullptr, kParseOptions));
  if (!doc) {
    error = "The schema file " + file.string() + " cannot be read: " + errors.Text();
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  roots.push_back(root);
  ForEachChildElement(root, [&](const xmlNode* c) {
    std::string name = Attribute(c, "name");
    if (IsXsd(c, "element")) elements.emplace(name, c);
    else if (IsXsd(c, "complexType")) complexTypes.emplace(name, c);
    else if (IsXsd(c, "simpleType")) simpleTypes.emplace(name, c);
    else if (IsXsd(c, "group")) groups.emplace(name, c);
  });
  std::vector<std::filesystem::path> referenced;
  ForEachChildElement(root, [&](const xmlNode* c) {
    if (!IsXsd(c, "include") && !IsXsd(c, "import") && !IsXsd(c, "redefine")) return;
    std::string location = Attribute(c, "schemaLocation");
    if (location.rfind("file://", 0) == 0) location.erase(0, 7);
    if (!location.empty()) referenced.push_back(file.parent_path() / location);
  });
  // The tree is stored before the referenced files are read, and the first file that fails ends
  // the whole load with its error.
  documents.push_back(std::move(doc));
  for (const auto& next : referenced)
    if (!loadFile(next, error)) return false;
  return true;
}

ElementShape RecordSchema::Definitions::declaration(const xmlNode* decl, bool repeatedByGroup, int depth) {
  ElementShape shape;
  bool repeated = repeatedByGroup || occursMany(decl);
  // Past the depth limit, a default shape comes back, with only repeated set.
  if (depth > kMaxTypeDepth) return shape;
  if (std::string ref = Attribute(decl, "ref"); !ref.empty()) {
    auto global = elements.find(LocalPart(ref));
    if (global != elements.end()) shape = declaration(global->second, false, depth + 1);
  } else if (std::string type = Attribute(decl, "type"); !type.empty()) {
    applyType(decl, type, shape, depth);
  } else {
    // An anonymous type, or none at all: with neither, the shape stays as constructed.
    ForEachChildElement(decl, [&](const xmlNode* c) {
      if (IsXsd(c, "complexType")) {
        applyComplexType(c, shape, depth);
      } else if (IsXsd(c, "simpleType")) {
        shape.form = ElementShape::Form::Value;
        shape.valueKind = simpleKind(c, depth + 1);
      }
    });
  }
  shape.repeated = repeated;
  return shape;
}

// anyType, and a name that is neither builtin nor defined, leave the shape as it is.
void RecordSchema::Definitions::applyType(const xmlNode* context, const std::string& qname, ElementShape& shape,
                                          int depth) {
  std::string name = LocalPart(qname);
  if (IsBuiltinName(context, qname)) {
    if (name == "anyType") return;
    shape.form = ElementShape::Form::Value;
    shape.valueKind = builtinKind(name);
  } else if (auto ct = complexTypes.find(name); ct != complexTypes.end()) {
    applyComplexType(ct->second, shape, depth);
  } else if (auto st = simpleTypes.find(name); st != simpleTypes.end()) {
    shape.form = ElementShape::Form::Value;
    shape.valueKind = simpleKind(st->second, depth + 1);
  }
}

// A complex type with simpleContent holds a value (with attributes); any other complex type holds
// child elements.
void RecordSchema::Definitions::applyComplexType(const xmlNode* complexType, ElementShape& shape, int depth) {
  const xmlNode* simpleContent = nullptr;
  ForEachChildElement(complexType, [&](const xmlNode* c) {
    if (IsXsd(c, "simpleContent")) simpleContent = c;
  });
  if (simpleContent) {
    shape.form = ElementShape::Form::Value;
    shape.valueKind = simpleContentKind(simpleContent, depth + 1);
  } else {
    shape.form = ElementShape::Form::Record;
    shape.content = content(complexType, depth + 1);
  }
}

const ComplexShape* RecordSchema::Definitions::content(const xmlNode* complexType, int depth) {
  auto [it, inserted] = contents.try_emplace(complexType);
  // Entered before it is filled, so that a type that contains itself ends the recursion here.
  if (inserted) addParticles(complexType, it->second, false, depth);
  return &it->second;
}

// Flattens sequence, choice, all, group and extension into one map by child name. A repeat passes
// down from any enclosing particle, so an element A inside a sequence with maxOccurs="unbounded"
// is repeated.
void RecordSchema::Definitions::addParticles(const xmlNode* node, ComplexShape& shape, bool repeated, int depth) {
  if (depth > kMaxTypeDepth) return;
  ForEachChildElement(node, [&](const xmlNode* c) {
    if (IsXsd(c, "element")) {
      std::string name = Attribute(c, "name");
      // An element given by ref is keyed by the local name it refers to.
      if (name.empty()) name = LocalPart(Attribute(c, "ref"));
      ElementShape child = declaration(c, repeated, depth + 1);
      auto [it, inserted] = shape.children.emplace(name, child);
      // The same name twice in one content model ("A, B, A") is a repeated element as well.
      if (!inserted) it->second.repeated = true;
    } else if (IsXsd(c, "sequence") || IsXsd(c, "choice") || IsXsd(c, "all")) {
      addParticles(c, shape, repeated || occursMany(c), depth + 1);
    } else if (IsXsd(c, "group")) {
      auto group = groups.find(LocalPart(Attribute(c, "ref")));
      if (group != groups.end()) addParticles(group->second, shape, repeated || occursMany(c), depth + 1);
    } else if (IsXsd(c, "complexContent")) {
      addParticles(c, shape, repeated, depth + 1);
    } else if (IsXsd(c, "extension")) {
      // The base type's particles are added before the extension's own. A base that is no global
      // complex type (a builtin, say) adds nothing.
      auto base = complexTypes.find(LocalPart(Attribute(c, "base")));
      if (base != complexTypes.end()) addParticles(base->second, shape, repeated, depth + 1);
      addParticles(c, shape, repeated, depth + 1);
    } else if (IsXsd(c, "restriction")) {
      addParticles(c, shape, repeated, depth + 1);
    }
  });
}

// Only a restriction gives a kind: its base when it names one, else an anonymous inner simpleType.
// A list or a union stays Text.
ValueKind RecordSchema::Definitions::simpleKind(const xmlNode* simpleType, int depth) {
  ValueKind kind = ValueKind::Text;
  if (depth > kMaxTypeDepth) return kind;
  ForEachChildElement(simpleType, [&](const xmlNode* c) {
    if (!IsXsd(c, "restriction")) return;  // a list or a union is read as text
    if (std::string base = Attribute(c, "base"); !base.empty()) {
      kind = kindOfTypeName(c, base, depth + 1);
      return;
    }
    ForEachChildElement(c, [&](const xmlNode* inner) {
      if (IsXsd(inner, "simpleType")) kind = simpleKind(inner, depth + 1);
    });
  });
  return kind;
}

ValueKind RecordSchema::Definitions::kindOfTypeName(const xmlNode* context, const std::string& qname, int depth) {
  std::string name = LocalPart(qname);
  if (IsBuiltinName(context, qname)) return builtinKind(name);
  if (auto st = simpleTypes.find(name); st != simpleTypes.end()) return simpleKind(st->second, depth + 1);
  // A named complex type gives a kind only through its simpleContent; any other is Text.
  if (auto ct = complexTypes.find(name); ct != complexTypes.end()) {
    ValueKind kind = ValueKind::Text;
    ForEachChildElement(ct->second, [&](const xmlNode* c) {
      if (IsXsd(c, "simpleContent")) kind = simpleContentKind(c, depth + 1);
    });
    return kind;
  }
  return ValueKind::Text;
}

// The last extension or restriction child decides the kind. A missing base goes to kindOfTypeName
// as an empty name and comes out Text.
ValueKind RecordSchema::Definitions::simpleContentKind(const xmlNode* simpleContent, int depth) {
  ValueKind kind = ValueKind::Text;
  ForEachChildElement(simpleContent, [&](const xmlNode* c) {
    if (IsXsd(c, "extension") || IsXsd(c, "restriction")) kind = kindOfTypeName(c, Attribute(c, "base"), depth + 1);
  });
  return kind;
}

namespace {

// The bytes of a file; nothing when it cannot be read. Read in blocks: every page a call reads or writes
// asks its schema's files whether they changed.
std::optional<std::string> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char block[16384];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  // bad() tells a read error apart from the end of the file, which also stops the loop.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// A schema loaded on this thread, with the bytes of every file it was read from.
struct LoadedSchema {
  std::shared_ptr<RecordSchema> schema;
  std::vector<std::pair<std::string, std::string>> files;

  // Every file is read again and compared byte for byte. A file that can no longer be read gives
  // nullopt, which counts as changed.
  bool unchanged() const {
    return std::all_of(files.begin(), files.end(), [](const auto& file) { return bytesOf(file.first) == file.second; });
  }
};

// Each thread has its own cache, so Load never hands out a schema loaded on another thread, and a
// schema is loaded again on each thread that asks.
thread_local std::map<std::string, LoadedSchema> loadedSchemas;

}  // namespace

// The cache key is the path as given, so two spellings of the same file are cached apart. A
// changed entry is erased before rebuilding, so a failed rebuild leaves no entry behind.
std::shared_ptr<RecordSchema> RecordSchema::Load(const std::string& xsdPath, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(xsdPath, ec)) {
    error = "The schema file " + xsdPath + " does not exist.";
    return nullptr;
  }
  if (auto loaded = loadedSchemas.find(xsdPath); loaded != loadedSchemas.end()) {
    if (loaded->second.unchanged()) return loaded->second.schema;
    loadedSchemas.erase(loaded);
  }
  std::shared_ptr<RecordSchema> schema(new RecordSchema());
  schema->path_ = xsdPath;
  {
    LibxmlErrors errors;
    // When no parser context can be made, compiled_ stays null and the not-valid error below is
    // given.
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(xsdPath.c_str());
    if (parser) {
      schema->compiled_ = xmlSchemaParse(parser);
      xmlSchemaFreeParserCtxt(parser);
    }
    if (!schema->compiled_) {
      error = "The schema file " + xsdPath + " is no valid XML schema: " + errors.Text();
      return nullptr;
    }
  }
  schema->definitions_ = std::make_unique<Definitions>();
  // The files are read a second time as plain trees, for the shapes. The compiled schema above
  // does not give them.
  if (!schema->definitions_->loadFile(xsdPath, error)) return nullptr;
  LoadedSchema loaded{schema, {}};
  for (const std::string& file : schema->definitions_->loadedFiles) {
    std::optional<std::string> bytes = bytesOf(file);
    // If one file cannot be read back, the schema is still returned but not cached, so the next
    // Load reads it all again.
    if (!bytes) return schema;  // not kept: it could not be told unchanged
    loaded.files.emplace_back(file, std::move(*bytes));
  }
  loadedSchemas[xsdPath] = std::move(loaded);
  return schema;
}

RecordSchema::~RecordSchema() {
  if (compiled_) xmlSchemaFree(compiled_);
}

// On a miss, Root's declaration is built again. A type declared under Root is taken as it stands
// there, with Root's repeat flag for it; otherwise the global element of that name. A name found
// in neither gives null and is not cached, so each lookup of it repeats the work.
const ElementShape* RecordSchema::RecordElement(std::string_view typeName) {
  if (auto cached = recordElements_.find(typeName); cached != recordElements_.end()) return &cached->second;
  Definitions& d = *definitions_;
  const ElementShape* found = nullptr;
  ElementShape root;
  if (auto r = d.elements.find("Root"); r != d.elements.end()) root = d.declaration(r->second, false, 0);
  if (const ElementShape* inRoot = root.Child(typeName)) {
    found = &recordElements_.emplace(std::string(typeName), *inRoot).first->second;
  } else if (auto global = d.elements.find(typeName); global != d.elements.end()) {
    found = &recordElements_.emplace(std::string(typeName), d.declaration(global->second, false, 0)).first->second;
  }
  return found;
}

// Compile runs once even when it gives null; later calls return that null without trying again.
const SchemaCheck* RecordSchema::Check() {
  if (!checkCompiled_) check_ = SchemaCheck::Compile(*definitions_);
  checkCompiled_ = true;
  return check_.get();
}

// A nonzero result with nothing in errors still gives a text, so a refusal never comes with an
// empty error.
bool RecordSchema::Validate(xmlDoc* doc, std::string& error) const {
  LibxmlErrors errors;
  xmlSchemaValidCtxt* validator = xmlSchemaNewValidCtxt(compiled_);
  if (!validator) throw std::bad_alloc();
  int result = xmlSchemaValidateDoc(validator, doc);
  xmlSchemaFreeValidCtxt(validator);
  if (result == 0) return true;
  error = errors.empty() ? "the validator failed without a message" : errors.Text();
  return false;
}

bool RecordSchema::ValidateText(std::string_view markup) const {
  // The buffer's length is an int, so larger text is refused without a message.
  if (markup.size() > static_cast<std::size_t>(INT_MAX)) return false;
  LibxmlErrors errors;
  xmlSchemaValidCtxt* validator = xmlSchemaNewValidCtxt(compiled_);
  // The stream frees the input buffer with its parser.
  xmlParserInputBuffer* input =
      xmlParserInputBufferCreateMem(markup.data(), static_cast<int>(markup.size()), XML_CHAR_ENCODING_UTF8);
  if (!validator || !input) {
    if (validator) xmlSchemaFreeValidCtxt(validator);
    if (input) xmlFreeParserInputBuffer(input);
    throw std::bad_alloc();
  }
  // Only the validator is freed here; the stream frees the input buffer.
  int result = xmlSchemaValidateStream(validator, input, XML_CHAR_ENCODING_UTF8, nullptr, nullptr);
  xmlSchemaFreeValidCtxt(validator);
  return result == 0;
}

}  // namespace quillane::xml_detail
