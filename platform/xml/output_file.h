// The files an export writes: a bulk file, a class-exchange file, a page or a file of deletion keys.
// Each is written whole as a file without a name in its target's folder, named beside the target once
// kept and at once renamed over it, so that an export that fails, throws, is interrupted or killed
// leaves the old file as it was and nothing beside it. (Where the file system cannot make a file
// without a name, it has its hidden temporary name from the start: a handled signal removes it, a kill
// leaves it.) The file put in the target's place keeps what the user gave the target: its mode (a new
// file gets the mode the user's umask gives any new file), and a symlink stays a symlink, the file it
// names replaced. Messages name the target as the user gave it, never the temporary name, in the
// user's language.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quillane {

class OutputFile {
 public:
  enum class Encoding {
    Bytes,    // the text is written as it is
    Utf16Le,  // the text (UTF-8) is written as UTF-16 LE after a byte-order mark, as bulk files are
  };

  // Makes the temporary file in the folder of the file target names (through any symlinks). A target
  // that exists and is no regular file (a pipe, a device) is written directly, having nothing to keep.
  // Raises an automation error naming target when the file cannot be made, or when the target holds a
  // file of an SQLite database (any account set, its log or its journal), which is never replaced.
  explicit OutputFile(std::string target, Encoding encoding = Encoding::Bytes);
  // A file that was not kept is removed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Target() const { return target_; }
  // Appends text; raises an automation error naming the target when it cannot be written.
  void Write(std::string_view text);
  // Makes what was written durable and puts it in the target's place; raises as Write does (the
  // temporary file is then removed, the target left as it was).
  void Keep();

  // Removes every temporary file of this process not yet kept. Async-signal-safe: for a host's handler
  // of SIGINT or SIGTERM, which then ends the process.
  static void RemoveUnkept() noexcept;
  // From now on Keep puts no file of this process in its target's place: it raises as a write that was
  // interrupted does, and the target stays as it was. Async-signal-safe: for a host's handler that lets
  // the call it interrupts end as a cancelled call does, which would keep what the call wrote so far.
  static void KeepNoMore() noexcept;

 private:
  // Raises the error naming the target and cause, or the system's text for error when cause is empty.
  [[noreturn]] void fail(int error, const std::string& cause = {});
  void discard() noexcept;

  // Gives the file its temporary name: made anew (unnamed is -1) or linked to the open file unnamed.
  // The descriptor (0 for a link), or -1 with errno.
  int CreateNamed(int unnamed);

  enum class Kind {
    Direct,   // a pipe or a device, written where it is
    Unnamed,  // named only by Keep
    Named,    // under its temporary name from the start
  };
  std::string target_;     // as the user gave it: what messages name
  std::string written_;    // the file it names, its symlinks followed: what is replaced
  std::string base_;       // the temporary names beside written_ start so
  std::string temporary_;  // the temporary name, while it has one
  Kind kind_ = Kind::Named;
  Encoding encoding_;
  std::FILE* file_ = nullptr;
  int slot_ = -1;  // where RemoveUnkept finds the temporary file; -1 when it is not listed there
};

// Raises an automation error (in the user's language, naming target) when target, through any symlink
// or by another name of the same file, is the account set in the file accountSet or one of the files
// beside it that the database engine keeps (its log, its shared memory, its journal): an export written
// there would destroy the account set it reads. A target that does not exist is never one of them.
void RefuseAccountSetAsOutput(const std::string& target, const std::string& accountSet);

}  // namespace quillane
