// Writes the reference of the C interface: the prose and examples of a template, with the parts that
// describe the classes made from the type library itself (each class's dispatch table and events, the
// ItemObject enumeration, the facade's routes), so that the reference shows what a call reaches.
//
// Usage: generate_reference TEMPLATE EXAMPLES_FOLDER OUTPUT
// A template line "@ITEM_OBJECTS@", "@CLASSES@" or "@COLLECTIONS@" becomes that part; "@EXAMPLE name@"
// becomes the file of that name in EXAMPLES_FOLDER as a C block.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "exchange/clsExpImp.h"
#include "platform/automation/vbconv.h"
#include "platform/xml/TrzRecord.h"
#include "platform/xml/TrzRecords.h"
#include "registration/type_library.h"
#include "tools/quillane/data_type_table.h"

using namespace quillane;
using namespace quillane::registration;

namespace {

// Gives the word shown in the kind column of a member table. The final "?" is reached only for a
// value outside the four enumerators listed.
std::string KindOf(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Method: return "method";
    case InvokeKind::Get: return "property get";
    case InvokeKind::Let: return "property let";
    case InvokeKind::Set: return "property set";
  }
  return "?";
}

// Dereferences defaultValue without a check, so it must only be called when a default exists, as
// ArgumentsOf ensures. String defaults are quoted and other values are printed through CStr. A
// Variant parameter also gets the TypeName of its default in parentheses, because the callee may
// branch on that type.
std::string DefaultOf(const Parameter& p) {
  const Variant& v = *p.defaultValue;
  std::string text = v.isString() ? "\"" + CStr(v) + "\"" : CStr(v);
  // A Variant argument's default is of one type in particular, which the callee may look at.
  if (p.type == "Variant") text += " (" + TypeName(v) + ")";
  return text;
}

// Builds the arguments cell as comma-separated parameters in declaration order. Each is written as
// backticked name, type, " ref" when passed by reference, and " = default" when one exists.
// Example: a by-reference parameter x of type T with default D gives "`x` T ref = D". An empty
// list gives "none".
std::string ArgumentsOf(const std::vector<Parameter>& parameters) {
  std::string text;
  for (const Parameter& p : parameters) {
    if (!text.empty()) text += ", ";
    text += "`" + p.name + "` " + p.type;
    if (p.byRef) text += " ref";
    if (p.defaultValue) text += " = " + DefaultOf(p);
  }
  return text.empty() ? "none" : text;
}

// The members and events of one table; throws when a member lacks its description.
std::string TablesOf(const DispatchTable& table, const std::string& owner) {
  std::ostringstream out;
  out << "| id | member | kind | arguments (in order) | result |\n|---|---|---|---|---|\n";
  for (const Member& m : table.members()) {
    // Throws here, and main reports the error and exits 1 before the output file is opened, so a
    // single undescribed member stops the whole reference.
    if (!m.signature.described) throw std::runtime_error(owner + "." + m.name + " carries no description");
    out << "| " << m.id << " | `" << m.name << "` | " << KindOf(m.kind) << " | " << ArgumentsOf(m.signature.parameters)
        << " | " << (m.signature.result.empty() ? "none" : m.signature.result) << " |\n";
  }
  if (table.events().empty()) {
    out << "\nNo events.\n";
  } else {
    out << "\n| event id | event | arguments (in order) |\n|---|---|---|\n";
    for (const Event& e : table.events())
      out << "| " << e.id << " | `" << e.name << "` | " << ArgumentsOf(e.parameters) << " |\n";
  }
  return out.str();
}

std::string Classes() {
  std::ostringstream out;
  std::map<std::string, std::string> firstWithTables;
  for (const PublicClass& cls : PublicClasses()) {
    const std::string progID = ProgIDOf(cls);
    out << "### " << progID << "\n\n";
    if (cls.classId.empty())
      out << "No class identifier assigned: created by ProgID only. ";
    else
      out << "Class identifier " << cls.classId << ", dispatch interface `_" << cls.name << "` "
          << cls.dispatchInterface << ", event interface `__" << cls.name << "` " << cls.eventInterface << ". ";
    out << "Class name (`quillane_class_name`) `" << cls.name << "`.\n\n";
    std::string tables = TablesOf(DescriptionOf(cls), progID);
    // The map is keyed by the full table text. emplace keeps the first ProgID with that exact
    // text, so a later class with byte-identical members and events prints only a pointer back to
    // it. Any difference, even in one default, prints the full table.
    auto [first, isNew] = firstWithTables.emplace(tables, progID);
    if (isNew)
      out << tables << "\n";
    else
      out << "Members and events as `" << first->second << "`.\n\n";
  }
  return out.str();
}

std::string ItemObjects() {
  // Routes are keyed by lIO. If two routes share a value, emplace keeps the first one.
  std::map<std::int32_t, clsExpImp::ItemObjectRoute> routes;
  for (const auto& route : clsExpImp::ItemObjectRoutes()) routes.emplace(route.lIO, route);
  std::map<std::int32_t, std::string> programOrder;
  for (std::size_t i = 0; i < std::size(cli::kDataTypes); ++i)
    programOrder[cli::kDataTypes[i].lIO] += (programOrder[cli::kDataTypes[i].lIO].empty() ? "" : ", ") +
                                            std::to_string(i + 1) + " (`" + cli::kDataTypes[i].name + "`)";
  std::ostringstream out;
  out << "| value | name | C constant | class the facade creates | alias | order of a full transfer |\n"
         "|---|---|---|---|---|---|\n";
  for (const EnumValue& e : ItemObjectEnumeration()) {
    auto route = routes.find(e.value);
    out << "| " << e.value << " | `" << e.name << "` | `QUILLANE_" << e.name << "` | ";
    // An enumeration value with no facade route is marked refused, with empty class and alias
    // cells.
    if (route == routes.end())
      out << "refused | | ";
    else
      out << "`Quillane." << route->second.className << "` | "
          << (route->second.alias ? std::to_string(route->second.alias) : "") << " | ";
    out << programOrder[e.value] << " |\n";
  }
  return out.str();
}

std::string Collections() {
  std::ostringstream out;
  // Fresh temporary instances exist only to read their dispatch tables; each is released at the
  // end of its statement.
  out << "### TrzRecords\n\n" << TablesOf(std::make_shared<TrzRecords>()->dispatchTable(), "TrzRecords") << "\n";
  out << "### TrzRecord\n\n" << TablesOf(std::make_shared<TrzRecord>()->dispatchTable(), "TrzRecord");
  return out.str();
}

std::string Example(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name);
  if (!in) throw std::runtime_error("no example " + folder + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  // The closing fence goes straight after the file's text, so an example that does not end with a
  // newline would put the fence on its last code line.
  return "```c\n" + text.str() + "```\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: generate_reference TEMPLATE EXAMPLES_FOLDER OUTPUT\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::ostringstream out;
    const std::string examplePrefix = "@EXAMPLE ";
    // Only whole lines match a marker. A marker line with trailing spaces or a leftover carriage
    // return is copied through as ordinary text.
    for (std::string line; std::getline(in, line);) {
      if (line == "@ITEM_OBJECTS@")
        out << ItemObjects();
      else if (line == "@CLASSES@")
        out << Classes();
      else if (line == "@COLLECTIONS@")
        out << Collections();
      else if (line.starts_with(examplePrefix) && line.ends_with("@"))
        out << Example(argv[2], line.substr(examplePrefix.size(), line.size() - examplePrefix.size() - 1));
      else
        out << line << "\n";
    }
    // The output is opened only after the whole template has been expanded, so a throw earlier
    // leaves no partial file from this run. Binary mode writes "\n" unchanged on every platform.
    std::ofstream file(argv[3], std::ios::binary);
    file << out.str();
    // Checking the stream after flush also catches a file that failed to open, since writes to it
    // set the failure state.
    if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "generate_reference: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
