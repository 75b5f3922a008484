// What the program does on SIGINT (Ctrl-C), SIGTERM and SIGHUP.
#pragma once

#include "platform/automation/automation.h"

namespace quillane::cli {

// From now on a signal ends the program at once, after removing the output file of an export not yet
// kept: for a call that raises no events to answer.
void EndAtOnceOnInterrupt();

// From now on the first signal asks the call under way to stop at its next record (StopAnswer), so
// that it ends as a cancelled call does: its connections closed, its commits counted, no output file
// put in place of the old one. A second signal ends the program at once.
void StopCallOnInterrupt();

// The run's output is in place (a page written, a bulk file put at its path): the write won, and a
// signal from now on, or one that came while the output was put in place, no longer stops the run,
// which says what it did and ends as it would have. What the program says matches what is on disk.
void OutputStands();

// The signal that asked to stop, 0 while none did or once the output stands.
int Interruption();

// Answers a Progress or SAXProgress event of a call: its bCancel (args[2]) set when a signal asked to
// stop.
void StopAnswer(Arguments args);

// The exit status of a run that ended with status: when a signal asked it to stop (and its output does
// not stand), says so on standard error and gives 128 + the signal's number, as a shell reports a
// program the signal ended.
int EndOfInterruptedRun(int status);

}  // namespace quillane::cli
