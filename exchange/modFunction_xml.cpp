/*
 * Reads and writes record collections as XML checked against a schema file, through a reader or
 * writer object created by ProgID. Each thread keeps its own schema folder, set once from a
 * registry value by InitSchemaFolder, and its own TrzGlobal. ResolveSchemaFile chooses the schema
 * path. Both converters call the library's own class directly when the created object is one, and
 * otherwise call the member late bound by name.
 */
#include "exchange/modFunction_xml.h"

#include <filesystem>
#include <vector>

#include "exchange/modFunction_connection.h"
#include "exchange/modFunction_text.h"
#include "platform/automation/module.h"
#include "platform/automation/vbconv.h"
#include "platform/xml/TrzGlobal.h"
#include "platform/xml/TrzReader.h"
#include "platform/xml/TrzWriter.h"

namespace quillane::modFunction {
namespace {

// Empty until InitSchemaFolder runs on this thread, and SchemaFolder returns it as it stands.
thread_local std::string schemaFolder;
thread_local std::shared_ptr<TrzGlobal> trzGlobal;

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void InitSchemaFolder() {
  // Once the folder is set, later calls do not read the registry again.
  if (!schemaFolder.empty()) return;
  if (!trzGlobal) trzGlobal = std::make_shared<TrzGlobal>();
  std::string path = CStr(trzGlobal->Registry()->ReadValue(kSchemaPathKey, kSchemaPathValue, Variant("")));
  // A registry path "C:\Data" gives "C:\Data/SCHEMA/"; an empty value gives just "SCHEMA/".
  schemaFolder = AddBackslash(path) + "SCHEMA/";
}

std::string SchemaFolder() { return schemaFolder; }

std::string ResolveSchemaFile(const std::string& strXSD) {
  if (fileExists(strXSD)) return strXSD;
  std::string inSchemaFolder = DataFolder() + "/Schema/" + GetFileName(strXSD);
  if (fileExists(inSchemaFolder)) return inSchemaFolder;
  // Tried in order: the path as given, then the file name under the data folder's Schema folder.
  // This last candidate is returned without checking that it exists.
  return DataFolder() + "/" + GetFileName(strXSD);
}

bool ReadXMLToVector(std::shared_ptr<TrzRecords>& vect, const std::string& strXML, const std::string& strXSD,
                     const std::string& strTypeName, std::string& strError) {
  strError.clear();
  ObjectRef reader = CreateObjectEx("XMLTRZ2.Read", "", true);
  // The library's own reader is called as itself: late bound, the page would be copied into a variant
  // and out of it again.
  if (auto* own = ExactlyOf<TrzReader>(reader))
    return own->InputXMLString(vect, strXML, ResolveSchemaFile(strXSD), strTypeName, strError);
  // The by-reference results come back in args: the records in args[0] and the error text in
  // args[4]. An empty error text counts as success.
  std::vector<Variant> args{Variant(vect), strXML, ResolveSchemaFile(strXSD), strTypeName, strError};
  reader->Call("InputXMLString", args);
  vect = fromVariant<std::shared_ptr<TrzRecords>>(args[0]);
  strError = CStr(args[4]);
  return strError.empty();
}

bool WriteVectorToXML(const std::shared_ptr<TrzRecords>& vect, std::string& strXML, const std::string& strXSD,
                      const std::string& strTypeName, std::string& strError) {
  strXML.clear();
  strError.clear();
  ObjectRef writer = CreateObjectEx("XMLTRZ2.Write", "", true);
  // The library's own writer is called as itself: late bound, the page would be copied in and out of
  // variants twice.
  if (auto own = std::dynamic_pointer_cast<TrzWriter>(writer))
    return own->OutputXMLString(vect, strXML, ResolveSchemaFile(strXSD), strTypeName, strError);
  std::vector<Variant> args{Variant(vect), strXML, ResolveSchemaFile(strXSD), strTypeName, strError};
  writer->Call("OutputXMLString", args);
  strXML = CStr(args[1]);
  strError = CStr(args[4]);
  return strError.empty();
}

}  // namespace quillane::modFunction
