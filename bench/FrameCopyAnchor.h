// The anchor the compose figures are read against, measured in the same run: M, one copy of a whole
// frame at the window's scale (640 x 960 ARGB pixels).
#pragma once
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

inline void BM_MemcpyFrame640x960(benchmark::State& state) {
  std::vector<unsigned char> from(640 * 960 * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame640x960)->Unit(benchmark::kMicrosecond);
