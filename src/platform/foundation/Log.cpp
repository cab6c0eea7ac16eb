#include "foundation/Log.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>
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
  std::string_view text = line;
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::lock_guard lock(logMutex());
  if (currentSink()) {
    currentSink()(text.size() == line.size() ? line : std::string(text));
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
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
