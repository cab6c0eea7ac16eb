// The one random source of the application (arc4random), seedable so tests replay the same way.
#pragma once
#include <cstdint>
#include <mutex>
#include <random>

class Random {
 public:
  static Random& shared();
  void seed(std::uint64_t seed);
  std::uint32_t next();

 private:
  friend class LaunchContext;
  Random();
  std::mutex mutex_;
  std::mt19937 engine_;
};

inline std::uint32_t arc4random() { return Random::shared().next(); }
