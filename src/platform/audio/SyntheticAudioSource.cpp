#include "audio/SyntheticAudioSource.h"
#include <algorithm>
#include <cmath>
#include <numbers>

class SyntheticAudioSource::ToneCapture : public Capture {
 public:
  ToneCapture(std::shared_ptr<const SyntheticAudioSource> source, double sampleRate, std::uint32_t channels)
      : source_(std::move(source)), sampleRate_(sampleRate), channels_(channels) {}

  std::size_t chunkFrames() const override { return madeUpChunkFrames(sampleRate_); }

  bool read(std::int16_t* samples, std::size_t frames) override {
    std::vector<double> amplitudes(channels_);
    for (std::uint32_t c = 0; c < channels_; ++c) amplitudes[c] = source_->amplitude(c);
    for (std::size_t frame = 0; frame < frames; ++frame, ++position_) {
      const double cycles = std::fmod(static_cast<double>(position_) * kToneFrequency / sampleRate_, 1.0);
      const double wave = std::sin(2 * std::numbers::pi * cycles);
      for (std::uint32_t c = 0; c < channels_; ++c) {
        const double value = std::clamp(std::round(amplitudes[c] * wave), -32768.0, 32767.0);
        samples[frame * channels_ + c] = static_cast<std::int16_t>(value);
      }
    }
    return true;
  }

 private:
  std::shared_ptr<const SyntheticAudioSource> source_;
  double sampleRate_;
  std::uint32_t channels_;
  std::uint64_t position_ = 0;
};

std::shared_ptr<SyntheticAudioSource> SyntheticAudioSource::make(double sampleRate, std::uint32_t channels) {
  return std::shared_ptr<SyntheticAudioSource>(new SyntheticAudioSource(sampleRate, channels));
}

SyntheticAudioSource::SyntheticAudioSource(double sampleRate, std::uint32_t channels)
    : sampleRate_(sampleRate), amplitudes_(channels) {}

void SyntheticAudioSource::setLevel(double dBFS) {
  for (std::uint32_t c = 0; c < amplitudes_.size(); ++c) setLevel(c, dBFS);
}

void SyntheticAudioSource::setLevel(std::uint32_t channel, double dBFS) {
  if (channel < amplitudes_.size()) amplitudes_[channel] = 32767 * std::pow(10.0, dBFS / 20);
}

void SyntheticAudioSource::setSilent() {
  for (auto& amplitude : amplitudes_) amplitude = 0;
}

double SyntheticAudioSource::amplitude(std::uint32_t channel) const {
  if (amplitudes_.empty()) return 0;
  return amplitudes_[std::min<std::size_t>(channel, amplitudes_.size() - 1)];
}

std::unique_ptr<AudioInputSource::Capture> SyntheticAudioSource::startCapture(double sampleRate,
                                                                              std::uint32_t channels) {
  return std::make_unique<ToneCapture>(shared_from_this(), sampleRate, channels);
}
