#include "foundation/Log.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

void Log::write(const std::string& line) {
  std::lock_guard lock(logMutex());
  std::string text = line;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (currentSink()) {
    currentSink()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
}

void Log::setSink(Sink sink) {
  std::lock_guard lock(logMutex());
  currentSink() = std::move(sink);
}

void NSLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(size > 0 ? size + 1 : 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  Log::write(buffer.data());
}
