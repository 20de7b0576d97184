/*
 * The signal handler stores the latest quit signal's number in one flag, which the game polls
 * through Received; Install and Restore swap the process's handlers for these three signals.
 */
#include "platform/engine/quit_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t received = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[3];
bool installed = false;

extern "C" void RecordQuitSignal(int signal) { received = signal; }

}  // namespace

void QuitSignals::Install() {
  received = 0;
  struct sigaction action = {};
  action.sa_handler = RecordQuitSignal;
  sigemptyset(&action.sa_mask);
  // A repeated Install saves nothing, since the handlers it finds could be RecordQuitSignal itself
  // and Restore would then lose the original ones.
  for (int i = 0; i < 3; ++i) sigaction(kQuitSignals[i], &action, installed ? nullptr : &previous[i]);
  installed = true;
}

void QuitSignals::Restore() {
  if (!installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kQuitSignals[i], &previous[i], nullptr);
  installed = false;
}

int QuitSignals::Received() { return received; }

const char* QuitSignals::Name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}
