#pragma once
// DataDirectoryLock: one game per data directory. Two games writing one
// save would mix their progress (an upgrade bought in one, its price paid
// in the other), so the first one holds an exclusive lock on the directory
// and a second one is refused, told which process holds it.
//
// The lock is an flock on the directory itself, so it works in a directory
// that cannot be written, and the system drops it when the holder exits,
// killed or not. The holder's process id is written to "cannonfall.lock"
// beside the save when the directory allows, for the refusal to name it.

#include <memory>
#include <string>

class DataDirectoryLock {
 public:
  /// Name of the file that tells which process holds the lock.
  static constexpr const char* kFileName = "cannonfall.lock";

  /// Takes the lock on `directory` (which must exist). Null with `error`
  /// set when another process holds it or the directory cannot be opened.
  static std::unique_ptr<DataDirectoryLock> Acquire(const std::string& directory, std::string& error);

  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  DataDirectoryLock(int directoryFd, std::string pidPath);

  int directoryFd_;
  std::string pidPath_;
};
