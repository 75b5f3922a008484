#include "platform/sql/read_session.h"

#include "platform/automation/errors.h"
#include "platform/sql/database.h"
#include "platform/sql/errors.h"

namespace quillane::sql {
namespace {

thread_local ReadSession* outermost = nullptr;

}  // namespace

ReadSession::ReadSession() {
  if (!outermost) outermost = this;
}

ReadSession::~ReadSession() {
  if (outermost == this) outermost = nullptr;
}

void ReadSession::refuseReplaced(const std::string& path) {
  if (!startedOn_ || path != startedPath_ || Database::identityOf(path) == startedOn_) return;
  foundReplaced_ = true;
  throw ProviderError(OleDbError::Fail, "The database file '" + path +
                                            "' was replaced by another file while this call read it: the call "
                                            "stops rather than take the two files for one.");
}

bool ReadSession::Active() { return outermost != nullptr; }

void ReadSession::RefuseReplaced(const std::string& path) {
  if (outermost) outermost->refuseReplaced(path);
}

std::unique_ptr<Database> ReadSession::TakeUp(const std::string& path) {
  if (!outermost) return nullptr;
  outermost->refuseReplaced(path);
  return TakeUpKept(outermost->kept_, path);
}

void ReadSession::Close(std::unique_ptr<Database> db) noexcept {
  if (!db || !outermost) return;
  if (!outermost->startedOn_) {
    outermost->startedPath_ = db->path();
    outermost->startedOn_ = db->openedFile();
  }
  if (db->writesForbidden() && db->settleForKeeping()) outermost->kept_ = std::move(db);
}

}  // namespace quillane::sql
