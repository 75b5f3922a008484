// The file one call of the library works on: the one its first connection opened. The sessions that
// stretch a connection over a call (read_session.h, write_session.h) hold one each, so that a call that
// reads and a call that writes notice another file moved over the path alike.
#pragma once

#include <optional>
#include <string>

#include "platform/sql/database.h"

namespace quillane::sql {

class CallFile {
 public:
  // Notes the file db opened, when the call has noted none yet.
  void Note(const Database& db);
  // Raises the provider's error when another file than the noted one stands at path, so that the call
  // stops with one error rather than take what it read or wrote of two account sets for one.
  void RefuseReplaced(const std::string& path);
  // The same for the path the call's first connection named.
  void RefuseReplaced() { RefuseReplaced(path_); }
  // Whether RefuseReplaced raised.
  bool FoundReplaced() const { return foundReplaced_; }

 private:
  std::string path_;  // as the call's first connection named it
  std::optional<Database::FileIdentity> openedOn_;
  bool foundReplaced_ = false;
};

}  // namespace quillane::sql
