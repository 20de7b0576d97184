#pragma once
// ResidentMemory: how much of this process is in memory now, for the
// figures the window logs at its first frame and the benchmarks report.

class ResidentMemory {
 public:
  /// Resident memory of this process in megabytes (VmRSS of
  /// /proc/self/status), 0 where the system does not say.
  static double Megabytes();
};
