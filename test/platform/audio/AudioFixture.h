// A fresh audio world for a test: virtual time, an uninitialised session, no input, and the console
// captured (from any thread).
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "audio/AudioInput.h"
#include "audio/AudioSession.h"
#include "audio/SyntheticAudioSource.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"

// An input that is there but cannot start recording.
class RefusingSource : public AudioInputSource {
 public:
  double hardwareSampleRate() const override { return 8000; }
  std::uint32_t inputChannelCount() const override { return 1; }
  std::unique_ptr<Capture> startCapture(double, std::uint32_t) override { return nullptr; }
};

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(consoleMutex_);
      console_.push_back(line);
    });
  }
  void TearDown() override {
    Log::setSink({});
    AudioInput::setSource(nullptr);
  }

  // A tone source at `dBFS` on every channel, made the input.
  std::shared_ptr<SyntheticAudioSource> useTone(double sampleRate, std::uint32_t channels, double dBFS) {
    auto source = SyntheticAudioSource::make(sampleRate, channels);
    source->setLevel(dBFS);
    AudioInput::setSource(source);
    return source;
  }

  std::vector<std::string> console() {
    std::lock_guard lock(consoleMutex_);
    return console_;
  }

  RunLoop& loop = RunLoop::main();

 private:
  std::mutex consoleMutex_;
  std::vector<std::string> console_;
};
