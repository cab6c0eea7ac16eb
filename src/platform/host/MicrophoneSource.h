// The real microphone through SDL2 audio capture: the desktop host's input. Its sound arrives in
// real time, converted by SDL to the queue's rate and channel count.
#pragma once
#include "audio/AudioInputSource.h"

class MicrophoneSource : public AudioInputSource {
 public:
  MicrophoneSource();  // starts SDL's audio subsystem
  ~MicrophoneSource() override;
  MicrophoneSource(const MicrophoneSource&) = delete;
  MicrophoneSource& operator=(const MicrophoneSource&) = delete;

  bool inputIsAvailable() const override;  // SDL lists a capture device
  double hardwareSampleRate() const override;
  std::uint32_t inputChannelCount() const override;
  bool isLive() const override { return true; }
  std::unique_ptr<Capture> startCapture(double sampleRate, std::uint32_t channels) override;

 private:
  class DeviceCapture;
  bool started_;
};
