#include "tools/quillane/interrupt.h"

#include <csignal>
#include <iostream>

#include "exchange/mdlLanguage.h"
#include "platform/xml/output_file.h"
#include "tools/quillane/progress.h"

namespace quillane::cli {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t interruption = 0;
bool outputStands = false;

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A read of the terminal (the dialog of --interactive) or of a file goes on after the handler.
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) {
    // A signal ignored by whoever started the program (a background job of a shell, nohup) stays so.
    struct sigaction before {};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

extern "C" void RemoveUnkeptAndDie(int signalNumber) {
  OutputFile::RemoveUnkept();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

extern "C" void AskToStop(int signalNumber) {
  interruption = signalNumber;
  OutputFile::KeepNoMore();
  Install(RemoveUnkeptAndDie);
}

}  // namespace

void EndAtOnceOnInterrupt() { Install(RemoveUnkeptAndDie); }

void StopCallOnInterrupt() { Install(AskToStop); }

void OutputStands() {
  outputStands = true;
  Install(SIG_IGN);
}

int Interruption() { return outputStands ? 0 : interruption; }

int EndOfInterruptedRun(int status) {
  const int signalNumber = Interruption();
  if (signalNumber == 0) return status;
  const char* name = signalNumber == SIGINT ? "SIGINT" : signalNumber == SIGTERM ? "SIGTERM" : "SIGHUP";
  EndProgressLine();
  std::cerr << "quillane: " << mdlLanguage::LoadLangString("被信号中断：") << name << '\n';
  return 128 + signalNumber;
}

void StopAnswer(Arguments args) {
  if (interruption != 0 && args.size() > 2) args[2] = Variant(true);
}

}  // namespace quillane::cli
