#include "platform/engine/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// The process id recorded by the holder, or empty.
std::string RecordedHolder(const std::string& pidPath) {
  std::ifstream file(pidPath);
  std::string pid;
  file >> pid;
  return pid;
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(int directoryFd, std::string pidPath)
    : directoryFd_(directoryFd), pidPath_(std::move(pidPath)) {}

DataDirectoryLock::~DataDirectoryLock() {
  // The file stays: removing it could race a new holder writing its own id.
  flock(directoryFd_, LOCK_UN);
  close(directoryFd_);
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::string& directory, std::string& error) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "the data directory " + directory + " cannot be opened: " + std::strerror(errno);
    return nullptr;
  }
  const std::string pidPath = directory + "/" + kFileName;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    close(fd);
    if (reason != EWOULDBLOCK) {
      error = "the data directory " + directory + " cannot be locked: " + std::strerror(reason);
      return nullptr;
    }
    const std::string holder = RecordedHolder(pidPath);
    error = "another Cannonfall" + (holder.empty() ? std::string() : " (process " + holder + ")") +
            " is already using the data directory " + directory;
    return nullptr;
  }
  // Best effort: a read-only directory still locks, it just cannot say who.
  const int pidFd = open(pidPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (pidFd >= 0) {
    const std::string pid = std::to_string(getpid()) + "\n";
    [[maybe_unused]] ssize_t written = write(pidFd, pid.data(), pid.size());
    close(pidFd);
  }
  return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd, pidPath));
}
