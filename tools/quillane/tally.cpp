/*
 * Subscribes to the facade's events for the Tally's lifetime; the destructor unadvises with the
 * same cookie, so the handler, which holds this and bar, stops with it.
 */
#include "tools/quillane/tally.h"

#include "tools/quillane/interrupt.h"

namespace quillane::cli {

Tally::Tally(ObjectRef facade, ProgressBar& bar, bool pageTotals) : facade_(std::move(facade)) {
  cookie_ = facade_->Advise([this, &bar, pageTotals](std::string_view event, DispId, Arguments args) {
    if (event == "Progress") {
      // args[1] carries the document's size when pageTotals is set.
      if (pageTotals) bar.SetTotal(CLng(args[1]));
      bar.Update(++records);
      StopAnswer(args);
    } else if (event == "SAXProgress") {
      StopAnswer(args);
    } else if (event == "DirtyRecord") {
      clashes += CLng(args[1]);
      clashText += CStr(args[2]);
    }
  });
}

Tally::~Tally() { facade_->Unadvise(cookie_); }

}  // namespace quillane::cli
