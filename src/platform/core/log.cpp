/*
 * Passes each entry to the installed sink, or to stderr while none is set. LogCapture installs
 * itself as the sink and puts the old one back when destroyed.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine {
namespace {

LogLevel& Threshold() {
  static LogLevel level = LogLevel::Info;
  return level;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

void WriteToStderr(const LogEntry& entry) {
  // Filtering happens only here, so a LogCapture also records entries below the threshold.
  if (entry.level < Threshold()) return;
  std::fprintf(stderr, "[%s] %s\n", ToString(entry.level), entry.text.c_str());
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  if (CurrentSink()) {
    CurrentSink()(entry);
  } else {
    WriteToStderr(entry);
  }
}

void Log::SetThreshold(LogLevel level) {
  Threshold() = level;
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](const LogEntry& entry) { entries_.push_back(entry); });
}

LogCapture::~LogCapture() {
  // Captures must end in reverse order, or this puts back a sink that points at a dead one.
  Log::SetSink(std::move(previous_));
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const LogEntry& e : entries_) {
    // An empty fragment matches at position 0, so every entry of the level counts.
    if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
