#include "audio/AudioLevels.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
constexpr double kFullScale = 32768;

float toDecibels(double amplitude) {
  if (amplitude <= 0) return kSilenceDb;
  return std::max(kSilenceDb, static_cast<float>(20 * std::log10(amplitude / kFullScale)));
}
}  // namespace

void measureAudioLevels(const std::int16_t* samples, std::size_t frames, std::uint32_t channels,
                        AudioQueueLevelMeterState* levels) {
  std::vector<std::int64_t> sumOfSquares(channels, 0);
  std::vector<int> peak(channels, 0);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::int16_t* sample = samples + frame * channels;
    for (std::uint32_t c = 0; c < channels; ++c) {
      const int value = sample[c];
      sumOfSquares[c] += static_cast<std::int64_t>(value) * value;
      peak[c] = std::max(peak[c], std::abs(value));
    }
  }
  for (std::uint32_t c = 0; c < channels; ++c) {
    const double meanSquare = frames ? static_cast<double>(sumOfSquares[c]) / static_cast<double>(frames) : 0;
    levels[c] = {toDecibels(std::sqrt(meanSquare)), toDecibels(peak[c])};
  }
}
