#include "foundation/Random.h"
#include "foundation/LaunchContext.h"

Random::Random() : engine_(std::random_device{}()) {}

Random& Random::shared() { return LaunchContext::current().part<Random>(); }

void Random::seed(std::uint64_t seed) {
  std::lock_guard lock(mutex_);
  engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

std::uint32_t Random::next() {
  std::lock_guard lock(mutex_);
  return static_cast<std::uint32_t>(engine_());
}
