// Input from a sound file (any format libsndfile reads): its sample rate and channel count, its
// frames from the start at every recording, then silence. For tests.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "audio/AudioInputSource.h"

class FileAudioSource : public AudioInputSource, public std::enable_shared_from_this<FileAudioSource> {
 public:
  // Null when the file cannot be read.
  static std::shared_ptr<FileAudioSource> open(const std::string& path);

  double hardwareSampleRate() const override { return sampleRate_; }
  std::uint32_t inputChannelCount() const override { return channels_; }
  // The file's frames as they are, whatever the queue's rate; a queue channel the file lacks
  // repeats the file's last one.
  std::unique_ptr<Capture> startCapture(double sampleRate, std::uint32_t channels) override;

 private:
  class FileCapture;
  FileAudioSource(double sampleRate, std::uint32_t channels, std::vector<std::int16_t> samples);

  double sampleRate_;
  std::uint32_t channels_;
  std::vector<std::int16_t> samples_;  // interleaved
};
