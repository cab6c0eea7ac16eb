#include "audio/FileAudioSource.h"
#include <sndfile.h>
#include <algorithm>

class FileAudioSource::FileCapture : public Capture {
 public:
  FileCapture(std::shared_ptr<const FileAudioSource> file, double sampleRate, std::uint32_t channels)
      : file_(std::move(file)), chunkFrames_(madeUpChunkFrames(sampleRate)), channels_(channels) {}

  std::size_t chunkFrames() const override { return chunkFrames_; }

  bool read(std::int16_t* samples, std::size_t frames) override {
    const std::uint32_t fileChannels = file_->channels_;
    const std::size_t fileFrames = file_->samples_.size() / fileChannels;
    for (std::size_t frame = 0; frame < frames; ++frame, ++position_) {
      for (std::uint32_t c = 0; c < channels_; ++c) {
        const std::size_t source = position_ * fileChannels + std::min(c, fileChannels - 1);
        samples[frame * channels_ + c] = position_ < fileFrames ? file_->samples_[source] : 0;
      }
    }
    return true;
  }

 private:
  std::shared_ptr<const FileAudioSource> file_;
  std::size_t chunkFrames_;
  std::uint32_t channels_;
  std::size_t position_ = 0;
};

std::shared_ptr<FileAudioSource> FileAudioSource::open(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return nullptr;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * info.channels);
  const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
  sf_close(file);
  if (info.channels <= 0 || info.samplerate <= 0 || read != info.frames) return nullptr;
  return std::shared_ptr<FileAudioSource>(
      new FileAudioSource(info.samplerate, static_cast<std::uint32_t>(info.channels), std::move(samples)));
}

FileAudioSource::FileAudioSource(double sampleRate, std::uint32_t channels, std::vector<std::int16_t> samples)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::unique_ptr<AudioInputSource::Capture> FileAudioSource::startCapture(double sampleRate, std::uint32_t channels) {
  return std::make_unique<FileCapture>(shared_from_this(), sampleRate, channels);
}
