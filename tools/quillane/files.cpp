/*
 * Writes a page onto standard output or into the file --out names, and tells, by device and inode,
 * whether a path holds another file than it did before an export. Each successful write ends with
 * OutputStands, after which a signal no longer stops the run.
 */
#include "tools/quillane/files.h"

#include <sys/stat.h>

#include <iostream>
#include <stdexcept>

#include "exchange/mdlLanguage.h"
#include "exchange/modFunction_connection.h"
#include "platform/xml/output_file.h"
#include "tools/quillane/interrupt.h"

namespace quillane::cli {

void WriteOut(const CommandLine& line, const std::string& text) {
  auto out = line.value("out");
  if (!out || *out == kStandardStream) {
    std::cout << text << '\n';
    if (!std::cout.flush()) throw std::runtime_error(mdlLanguage::LoadLangString("无法写入标准输出"));
    OutputStands();
    return;
  }
  modFunction::RefuseAccountSetAsOutput(*out);
  OutputFile file(*out);
  file.Write(text);
  file.Keep();
  OutputStands();
}

FileChange::FileChange(const std::string& path) : path_(path) {
  struct stat now {};
  // When stat fails, existed_ is false and device_ and inode_ keep the zeros of the
  // value-initialised struct, so Replaced then reports any later file at the path.
  existed_ = ::stat(path.c_str(), &now) == 0;
  device_ = now.st_dev;
  inode_ = now.st_ino;
}

bool FileChange::Replaced() const {
  struct stat now {};
  if (::stat(path_.c_str(), &now) != 0) return false;
  // A pipe or a device is written where it is.
  return !existed_ || !S_ISREG(now.st_mode) || now.st_dev != device_ || now.st_ino != inode_;
}

}  // namespace quillane::cli
