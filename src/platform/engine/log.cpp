/*
 * Passes each log line to stderr, while that is on, and then to the registered sinks in the order
 * they were added. The level shortcuts end in one write function that holds a process-wide mutex
 * while the sinks run, so the sink list can't change mid-line. That mutex is not recursive: a sink
 * must not log, add or remove sinks from inside its own write.
 */
#include "platform/engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogSink*> sinks;
  StderrLogSink stderrSink;
  bool stderrEnabled = true;
};

// Built on first use, so code that logs during static initialisation still finds a constructed
// state.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }

std::string Log::Quote(std::string_view text) {
  if (text.size() <= kExcerptBytes) return "\"" + std::string(text) + "\"";
  // The cut is the first byte left out: if a two-byte character fills bytes 39 and 40, byte 40 is
  // a continuation byte and the cut moves to 39, dropping the character whole.
  std::size_t cut = kExcerptBytes;
  // Back up over continuation bytes (10xxxxxx) to the start of a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.stderrEnabled) state.stderrSink.Write(level, line);
  for (LogSink* sink : state.sinks) sink->Write(level, line);
}

void Log::AddSink(LogSink* sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.sinks, sink);
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrEnabled = enabled;
}

void StderrLogSink::Write(LogLevel level, std::string_view line) {
  // The precision bounds the read, as a string_view need not end in a null byte.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
}

FileLogSink::FileLogSink(const std::string& path, long maxBytes) : path_(path), maxBytes_(maxBytes) { OpenFile(); }

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::OpenFile() {
  // The log may name files and settings of the player: owner only.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat info {};
  // Starts from the size already on disk, so what earlier runs appended counts towards the limit.
  size_ = fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : 0;
  file_ = fdopen(fd, "a");
  if (!file_) ::close(fd);
}

void FileLogSink::Rotate() {
  std::fclose(file_);
  // Cleared before reopening: if that fails, the sink reads as closed and later lines are dropped.
  file_ = nullptr;
  std::rename(path_.c_str(), (path_ + ".1").c_str());
  OpenFile();
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
  if (!file_) return;
  const long lineBytes = static_cast<long>(line.size() + std::string_view(LogLevelName(level)).size() + 4);  // "[", "] ", "\n"
  // An empty file is never rotated, so a line longer than the limit is still written. With a limit
  // of 100 and 90 bytes used, a 10-byte info line counts 18 and rotates first.
  if (size_ > 0 && size_ + lineBytes > maxBytes_) Rotate();
  if (!file_) return;
  std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
  std::fflush(file_);
  size_ += lineBytes;
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view line) { entries_.push_back({level, std::string(line)}); }

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  for (const Entry& entry : entries_) lines.push_back(entry.line);
  return lines;
}

bool LogCapture::Contains(std::string_view line) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.line == line; });
}

bool LogCapture::ContainsPart(std::string_view part) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.line.find(part) != std::string::npos; });
}
