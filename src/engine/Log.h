#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The engine's log: plain "log" and "error" lines handed to every sink. Process-wide, like the
/// platform's console.
class Log {
 public:
  enum class Level { Info, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Info(const std::string& line);
  static void Error(const std::string& line);

  /// Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void ClearSinks();

 private:
  static void Write(Level level, const std::string& line);
  struct Entry {
    int id;
    Sink sink;
  };
  static inline std::vector<Entry> sinks;
  static inline int nextId = 1;
};

/// Collects lines for tests and the script runner.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    Log::Level level;
    std::string text;
  };
  /// Lines since the last Take.
  std::vector<Line> Take();
  const std::vector<Line>& All() const { return lines; }
  bool Contains(const std::string& text) const;

 private:
  int id;
  std::vector<Line> lines;
  std::size_t taken = 0;
};

}  // namespace engine
