#pragma once
// The application log: three levels and a list of sinks.
//
// Every line the game writes goes through Log::Info/Warning/Error. Sinks
// receive whole lines; the stderr sink is installed by default, a file sink
// by the executable, and tests attach a LogCapture to assert the exact lines.
// Main thread only, except that writing is guarded so that a worker that logs
// by mistake cannot corrupt the sink list.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

/// Receives every line written to the log. Owned by whoever adds it.
class LogSink {
 public:
  virtual ~LogSink() = default;
  /// Called once per line, without a trailing newline.
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// The log. All members are static; the sink list is process-wide.
class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  /// Adds a sink; the caller keeps it alive until RemoveSink.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  /// Turns the built-in stderr sink on or off (on at start).
  static void SetStderrEnabled(bool enabled);

  /// `text` in double quotes for a log line, whole when it is short, else
  /// its first kExcerptBytes bytes (never half a UTF-8 character) followed
  /// by `..." (N bytes)`: a damaged save value can be any size, and a line
  /// quoting it whole would flood the terminal and the log file.
  static std::string Quote(std::string_view text);
  static constexpr std::size_t kExcerptBytes = 40;
};

/// Writes lines to stderr as "[level] line".
class StderrLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

/// Appends lines to a file, flushing each one. A new file is readable by
/// its owner only. When a line would take the file past `maxBytes`, the
/// file becomes "<path>.1" (replacing the one before) and a fresh file is
/// started, so the log never holds more than about twice the limit.
class FileLogSink : public LogSink {
 public:
  /// The size at which the game's log is rotated.
  static constexpr long kDefaultMaxBytes = 1 << 20;

  explicit FileLogSink(const std::string& path, long maxBytes = kDefaultMaxBytes);
  ~FileLogSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  void OpenFile();
  void Rotate();

  std::string path_;
  long maxBytes_;
  long size_ = 0;
  std::FILE* file_ = nullptr;
};

/// Test sink: records lines while it lives (adds and removes itself).
class LogCapture : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string line;
  };
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Entry>& entries() const { return entries_; }
  /// Just the texts, in order.
  std::vector<std::string> Lines() const;
  /// True when some line equals `line` exactly.
  bool Contains(std::string_view line) const;
  /// True when some line contains `part`.
  bool ContainsPart(std::string_view part) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

/// Name of a level as printed by the text sinks.
const char* LogLevelName(LogLevel level);
