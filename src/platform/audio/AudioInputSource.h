// What the input queues record from: the microphone, a synthetic tone or a sound file. The host
// chooses one at start-up (AudioInput::setSource).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

class AudioInputSource {
 public:
  // One running capture in a queue's rate and channel count (16-bit interleaved samples).
  class Capture {
   public:
    virtual ~Capture() = default;
    // The frames that arrive together: a device's own period. The queue reads and meters one chunk
    // at a time, so its level is never older than this.
    virtual std::size_t chunkFrames() const = 0;
    // The queue's thread: fills `frames` frames into `samples`. A live capture waits for them to
    // arrive; false once cancelled.
    virtual bool read(std::int16_t* samples, std::size_t frames) = 0;
    // Any thread: a waiting read returns false, now and from then on.
    virtual void cancel() {}
  };

  virtual ~AudioInputSource() = default;

  // The chunk of sources that make their frames on demand: a power of two of at most 25 ms, about
  // what a sound card delivers (1024 frames at 44.1 kHz).
  static std::size_t madeUpChunkFrames(double sampleRate) {
    return std::bit_floor(static_cast<std::size_t>(sampleRate * 0.025) | 1);
  }

  virtual bool inputIsAvailable() const { return true; }
  virtual double hardwareSampleRate() const = 0;
  virtual std::uint32_t inputChannelCount() const = 0;
  // True when sound arrives in real time by itself (the microphone). Other sources make their
  // frames on demand, and the queue paces them by the main run loop's clock, so in virtual time a
  // chunk arrives exactly when the clock passes its last frame.
  virtual bool isLive() const { return false; }
  // Null when the input cannot start.
  virtual std::unique_ptr<Capture> startCapture(double sampleRate, std::uint32_t channels) = 0;
};
