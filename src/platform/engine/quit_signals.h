#pragma once
// QuitSignals: SIGTERM, SIGINT and SIGHUP ask the game to quit instead of
// killing it, so the frame loop ends the run the clean way (the quit hooks
// save the game). The handler only records the signal; the loop asks.

class QuitSignals {
 public:
  /// Installs the handlers (again after a library replaced them); clears
  /// any signal received before.
  static void Install();
  /// Puts back the handlers that Install replaced (a test program that ran
  /// the game in-process must stop on Ctrl-C again).
  static void Restore();
  /// The signal received since Install, or 0.
  static int Received();
  /// Name of a signal for the log ("SIGTERM").
  static const char* Name(int signal);
};
