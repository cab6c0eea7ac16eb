#include "host/MicrophoneSource.h"
#include <SDL.h>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
// What a device reports when SDL cannot tell.
constexpr double kDefaultSampleRate = 44100;
constexpr std::uint32_t kDefaultChannels = 1;

bool defaultCaptureSpec(SDL_AudioSpec* spec) {
  char* name = nullptr;
  if (SDL_GetDefaultAudioInfo(&name, spec, 1) == 0) {
    SDL_free(name);
    return true;
  }
  return SDL_GetNumAudioDevices(1) > 0 && SDL_GetAudioDeviceSpec(0, 1, spec) == 0;
}
}  // namespace

class MicrophoneSource::DeviceCapture : public Capture {
 public:
  explicit DeviceCapture(std::uint32_t channels) : channels_(channels) {}
  ~DeviceCapture() override {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
  }

  bool open(double sampleRate) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(sampleRate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = 1024;
    want.callback = &DeviceCapture::arrived;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!device_) return false;
    chunkFrames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  std::size_t chunkFrames() const override { return chunkFrames_; }

  bool read(std::int16_t* samples, std::size_t frames) override {
    const std::size_t count = frames * channels_;
    std::unique_lock lock(mutex_);
    arrivedWake_.wait(lock, [&] { return cancelled_ || pending_.size() >= count; });
    if (cancelled_) return false;
    std::copy_n(pending_.begin(), count, samples);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
  }

  void cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    arrivedWake_.notify_all();
  }

 private:
  // SDL's audio thread.
  static void arrived(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<DeviceCapture*>(userdata);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::lock_guard lock(self->mutex_);
    self->pending_.insert(self->pending_.end(), samples, samples + length / 2);
    self->arrivedWake_.notify_all();
  }

  std::uint32_t channels_;
  SDL_AudioDeviceID device_ = 0;
  std::size_t chunkFrames_ = 0;  // what each callback brings
  std::mutex mutex_;
  std::condition_variable arrivedWake_;
  std::deque<std::int16_t> pending_;
  bool cancelled_ = false;
};

MicrophoneSource::MicrophoneSource() : started_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}

MicrophoneSource::~MicrophoneSource() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MicrophoneSource::inputIsAvailable() const { return started_ && SDL_GetNumAudioDevices(1) > 0; }

double MicrophoneSource::hardwareSampleRate() const {
  SDL_AudioSpec spec{};
  return started_ && defaultCaptureSpec(&spec) && spec.freq > 0 ? spec.freq : kDefaultSampleRate;
}

std::uint32_t MicrophoneSource::inputChannelCount() const {
  if (!inputIsAvailable()) return 0;
  SDL_AudioSpec spec{};
  return defaultCaptureSpec(&spec) && spec.channels > 0 ? spec.channels : kDefaultChannels;
}

std::unique_ptr<AudioInputSource::Capture> MicrophoneSource::startCapture(double sampleRate, std::uint32_t channels) {
  if (!started_) return nullptr;
  auto capture = std::make_unique<DeviceCapture>(channels);
  if (!capture->open(sampleRate)) return nullptr;
  return capture;
}
