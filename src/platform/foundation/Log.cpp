#include "foundation/Log.h"
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>
#include "foundation/LaunchContext.h"

namespace {
// The sink of this launch.
struct Console {
  std::mutex mutex;
  Log::Sink sink;
};
Console& console() { return LaunchContext::current().part<Console>(); }
}  // namespace

void Log::write(const std::string& line) {
  std::string_view text = line;
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  auto& out = console();
  std::lock_guard lock(out.mutex);
  if (out.sink) {
    out.sink(text.size() == line.size() ? line : std::string(text));
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
  }
}

void Log::setSink(Sink sink) {
  auto& out = console();
  std::lock_guard lock(out.mutex);
  out.sink = std::move(sink);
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
