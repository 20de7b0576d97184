/*
 * Scans the kernel's status text for the resident-set line and converts its kilobytes to
 * megabytes.
 */
#include "platform/engine/resident_memory.h"

#include <fstream>
#include <string>

double ResidentMemory::Megabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
