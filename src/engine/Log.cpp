/*
 * Passes each line to the sinks in the order they were added; a LogCapture registers one that
 * stores lines.
 */
#include "engine/Log.h"

#include <algorithm>

namespace engine {

void Log::Info(const std::string& line) {
  Write(Level::Info, line);
}
void Log::Error(const std::string& line) {
  Write(Level::Error, line);
}

void Log::Write(Level level, const std::string& line) {
  // A sink may add or remove sinks; walk a copy.
  auto copy = sinks;
  // A sink removed during the walk still gets this line.
  for (auto& e : copy) e.sink(level, line);
}

int Log::AddSink(Sink sink) {
  int id = nextId++;
  sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks, [id](const Entry& e) { return e.id == id; });
}

void Log::ClearSinks() {
  sinks.clear();
}

LogCapture::LogCapture()
    : id(Log::AddSink([this](Log::Level l, const std::string& s) {
        lines.push_back({l, s});
      })) {}

LogCapture::~LogCapture() {
  // The sink holds `this`, so it must not outlive it.
  Log::RemoveSink(id);
}

std::vector<LogCapture::Line> LogCapture::Take() {
  // Lines stay stored: after three, a Take and two more, this returns two.
  std::vector<Line> out(lines.begin() + static_cast<std::ptrdiff_t>(taken), lines.end());
  taken = lines.size();
  return out;
}

// Matches whole lines, taken ones included.
bool LogCapture::Contains(const std::string& text) const {
  return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
}

}  // namespace engine
