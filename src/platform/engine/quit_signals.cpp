#include "platform/engine/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void RecordQuitSignal(int signal) { received = signal; }

}  // namespace

void QuitSignals::Install() {
  received = 0;
  struct sigaction action = {};
  action.sa_handler = RecordQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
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
