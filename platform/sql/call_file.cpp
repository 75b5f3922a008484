/*
 * Records which file a call's first connection opened and stops the call with a provider error
 * once a different file stands at that path.
 */
#include "platform/sql/call_file.h"

#include "platform/sql/errors.h"

namespace quillane::sql {

void CallFile::Note(const Database& db) {
  if (openedOn_) return;
  path_ = db.path();
  openedOn_ = db.openedFile();
}

void CallFile::RefuseReplaced(const std::string& path) {
  // Nothing is checked before Note has run, nor for any path other than the noted one.
  if (!openedOn_ || path != path_ || Database::identityOf(path) == openedOn_) return;
  foundReplaced_ = true;
  throw ProviderError(OleDbError::Fail, "The database file '" + path +
                                            "' was replaced by another file while this call used it: the call "
                                            "stops rather than take the two files for one (what it wrote "
                                            "before went into the file that stood there then).");
}

}  // namespace quillane::sql
