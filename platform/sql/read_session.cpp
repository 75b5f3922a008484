/*
 * Each thread points at its outermost live ReadSession, and nested sessions leave that pointer
 * alone. Close hands a finished connection to it to keep, and TakeUp hands that connection back
 * after checking the file at path.
 */
#include "platform/sql/read_session.h"

#include "platform/sql/database.h"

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

bool ReadSession::Active() { return outermost != nullptr; }

void ReadSession::RefuseReplaced(const std::string& path) {
  if (outermost) outermost->file_.RefuseReplaced(path);
}

std::unique_ptr<Database> ReadSession::TakeUp(const std::string& path) {
  if (!outermost) return nullptr;
  outermost->file_.RefuseReplaced(path);
  return TakeUpKept(outermost->kept_, path);
}

void ReadSession::Close(std::unique_ptr<Database> db) noexcept {
  if (!db || !outermost) return;
  outermost->file_.Note(*db);
  // A connection left out here is closed when db goes out of scope at return.
  if (db->writesForbidden() && db->settleForKeeping()) outermost->kept_ = std::move(db);
}

}  // namespace quillane::sql
