// A made-up input for tests and the script host: a 1 kHz sine tone at a level in dB of full scale on
// each channel, or silence, changeable while a queue records (from the next buffer on).
#pragma once
#include <atomic>
#include <memory>
#include <vector>
#include "audio/AudioInputSource.h"

class SyntheticAudioSource : public AudioInputSource, public std::enable_shared_from_this<SyntheticAudioSource> {
 public:
  static constexpr double kToneFrequency = 1000;

  // Silent at first.
  static std::shared_ptr<SyntheticAudioSource> make(double sampleRate = 44100, std::uint32_t channels = 1);

  void setLevel(double dBFS);  // every channel
  void setLevel(std::uint32_t channel, double dBFS);
  void setSilent();

  double hardwareSampleRate() const override { return sampleRate_; }
  std::uint32_t inputChannelCount() const override { return static_cast<std::uint32_t>(amplitudes_.size()); }
  std::unique_ptr<Capture> startCapture(double sampleRate, std::uint32_t channels) override;

 private:
  class ToneCapture;
  SyntheticAudioSource(double sampleRate, std::uint32_t channels);
  double amplitude(std::uint32_t channel) const;

  double sampleRate_;
  std::vector<std::atomic<double>> amplitudes_;  // peak sample value per channel, 0 for silence
};
