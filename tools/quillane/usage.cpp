/*
 * Builds the help text of the quillane command-line tool from a constant table that pairs each
 * command name with its preformatted usage forms. Usage joins every table entry in table order,
 * then adds the output conventions, the option list and the data type names from DataTypeNames.
 * CommandUsage picks one entry by its exact name and wraps it in a header and a shared footer.
 * Both functions only read constant data, so they share no mutable state and can be called in any
 * order.
 */
#include "tools/quillane/usage.h"

#include "tools/quillane/data_types.h"

namespace quillane::cli {
namespace {

// One command's help: the name that CommandUsage matches, and the text that both functions copy
// out unchanged.
struct CommandText {
  // Compared with == against the caller's string, so the match is exact and case-sensitive. "keys"
  // covers both the "keys export" and "keys import" forms, because only the first word selects an
  // entry.
  const char* command;
  // Preformatted lines, each starting with two spaces, with descriptions lined up under one
  // column. A new entry must keep that layout and end with "\n", because Usage appends the entries
  // back to back with no separator.
  const char* forms;
};

// clang-format off
constexpr CommandText kCommands[] = {
    {"init",
     "  init FILE [--sample N [--acct-type KIND]]\n"
     "                                a new account set, empty or with N sample records per class of\n"
     "                                an industrial (default) or a commercial account set; FILE is a new\n"
     "                                file (not -, not a folder)\n"},
    {"export",
     "  export --db FILE --type T [--per-count N] [--since STAMP] [--filter SQL] [--out FILE|-]\n"
     "                                one page of at most N records (default 100; 0: every record)\n"
     "                                changed after STAMP\n"
     "  export --db FILE --type T --bulk FILE [--per-count N] [--since STAMP] [--filter SQL]\n"
     "                                every record changed after STAMP into one bulk file, read from the\n"
     "                                account set N records at a time (default 100)\n"
     "  export --db FILE --type custom --class NAME [--per-count N] [--since STAMP] [--filter SQL]\n"
     "         [--out FILE|-]         one page of the custom item class NAME, with its definition\n"
     "  export --db FILE --type custom --class NAME[|NAME...] --bulk FILE [--per-count N] [--since STAMP]\n"
     "         [--filter SQL]         every record of the named custom item classes into one bulk file.\n"
     "                                The file holds the classes that exported; exits 2 when a class named\n"
     "                                is missing from it (no such class, not permitted, failed), 1 when\n"
     "                                none could be exported\n"
     "  A class is named by its stored name or by its name in the language of the messages (--lang),\n"
     "  on pages and bulk files alike; a name given twice is exported once, an empty one is refused.\n"},
    {"import",
     "  import --db FILE --type T --in FILE|- [--system-type N] [--check-uuid] [--add-new-only] [--interactive]\n"
     "                                one page: refused whole (exit 1), nothing of it written, when it is\n"
     "                                of another type or its schema or the bound refuses a record of it\n"
     "  import --db FILE --type T --bulk FILE [--check-uuid] [--add-new-only] [--interactive]\n"
     "                                a bulk file (its records get the system type 1)\n"
     "  import --db FILE --type custom (--in FILE | --bulk FILE)\n"
     "                                custom item classes, created when the account set lacks them;\n"
     "                                \"records failed\" counts the items of every class, \"item class\n"
     "                                records failed\" the classes refused whole (exit 1)\n"},
    {"keys",
     "  keys export --db FILE --type T [--per-count N] [--since STAMP] [--out FILE|-]\n"
     "                                a page of the keys of deleted records\n"
     "  keys import --db FILE --type T --in FILE|-\n"
     "                                deletes the records the keys name; keys of another type are refused\n"},
};
// clang-format on

}  // namespace

// Scans the four entries in order and returns the first whose name equals command, so a name
// repeated in the table would hide the later entry. Example: "keys" gives "usage: quillane keys
// ...\n", then the two keys forms, then the footer about --props and --details.
std::string CommandUsage(const std::string& command) {
  for (const CommandText& text : kCommands)
    if (command == text.command)
      return std::string("usage: quillane ") + command + " ...\n" + text.forms +
             "  --db FILE may be replaced by --props STRING; --details shows the library's whole text of a\n"
             "  failure. \"quillane --help\" tells the output and every option.\n";
  // An unknown command, an empty string, or a different case such as "Init" gives the empty
  // string, which callers read as "no such command".
  return {};
}

std::string Usage() {
  std::string usage = "usage: quillane <command> [options]\n";
  // The entries follow in table order (init, export, import, keys) with no blank line between
  // them.
  for (const CommandText& text : kCommands) usage += text.forms;
  // The help and version lines continue the command list in the same column layout; paging, import
  // reporting, options and types follow. The adjacent literals merge into one const char*, and
  // only the + with DataTypeNames' std::string makes the whole expression a std::string.
  usage +=
      "  help [COMMAND], -h, --help    this text, or that of one command (also COMMAND --help)\n"
      "  --version                     the program's version\n"
      "\n"
      "Paging: an export writes the page to standard output (or --out) and, on standard error,\n"
      "\"records: N\", \"next stamp: S\" and \"highest stamp: H\". Pass S as --since to get the next page.\n"
      "A next stamp of 0xFFFFFFFFFFFFFFFF means that nothing was left after --since: paging is done, and\n"
      "the --since you gave is where a later run starts. A stamp is 0x and 16 hexadecimal digits; without\n"
      "--since an export starts at the beginning. A bulk export prints \"records: N\" and \"highest\n"
      "stamp: H\", the --since of a later bulk export.\n"
      "An import prints \"records read\", \"records imported\", \"records skipped\" (with a line per\n"
      "reason) and \"records failed\" on standard error, one line for each record that failed (its place\n"
      "and the cause), and exits 0 when every record went in, 2 when some failed, 1 when the call itself\n"
      "failed. A failure of the call as a whole is one line naming the cause.\n"
      "\"-\" as --out is standard output, as --in standard input. Each option is given once; an option\n"
      "the command does not carry out is refused (exit 1) before anything runs.\n"
      "\n"
      "options:\n"
      "  --props STRING    a whole props string, instead of --db, --user and --acct-type (with it, --lang\n"
      "                    sets only the language of the program's messages)\n"
      "  --user ID         the user's number (default 16)\n"
      "  --acct-type KIND  industrial (default) or commercial\n"
      "  --lang LANG       chs, en or cht: the messages, and the language the props name; without it\n"
      "                    QUILLANE_LANGUAGE, else the registry's Language, else the locale (zh_TW,\n"
      "                    zh_HK: cht; other Chinese, C, POSIX or none: chs; any other language: en).\n"
      "                    A language set but none of the three is refused, wherever it is set\n"
      "  --details         with a failure, the library's whole text (error number, source, statement)\n"
      "  --filter SQL      a condition the exported records must meet as well\n"
      "  --check-uuid      match imported records by UUID first\n"
      "  --add-new-only    leave the own columns of existing records as they are\n"
      "  --system-type N   the system type of the records a page import writes (default 1, which\n"
      "                    exports them again; 0 keeps them out of exports of this account set)\n"
      "  --interactive     ask on the terminal about a record whose number another record has\n"
      "types: " +
      DataTypeNames() + "\n";
  return usage;
}

}  // namespace quillane::cli
