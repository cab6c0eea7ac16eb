#include "audio/AudioQueue.h"
#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include "audio/AudioInput.h"
#include "audio/AudioLevels.h"
#include "foundation/RunLoop.h"

// Buffers hold the samples as the machine's own 16-bit integers, which the format says are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {
OSStatus copyOut(const void* value, std::uint32_t size, void* data, std::uint32_t* ioDataSize) {
  if (!data || !ioDataSize) return kAudio_ParamError;
  if (*ioDataSize < size) return kAudioQueueErr_InvalidPropertySize;
  if (size > 0) std::memcpy(data, value, size);
  *ioDataSize = size;
  return noErr;
}
}  // namespace

class AudioQueue : public std::enable_shared_from_this<AudioQueue> {
 public:
  AudioQueue(const AudioStreamBasicDescription& format, AudioQueueInputCallback callback, void* userData)
      : format_(format), callback_(callback), userData_(userData) {}

  OSStatus allocateBuffer(std::uint32_t byteSize, AudioQueueBufferRef* outBuffer);
  OSStatus enqueueBuffer(AudioQueueBufferRef buffer);
  OSStatus start();
  OSStatus stop();
  OSStatus dispose();
  OSStatus getProperty(AudioQueuePropertyID property, void* data, std::uint32_t* ioDataSize);
  OSStatus getPropertySize(AudioQueuePropertyID property, std::uint32_t* outDataSize);
  OSStatus setProperty(AudioQueuePropertyID property, const void* data, std::uint32_t dataSize);

 private:
  struct Slot {
    explicit Slot(std::uint32_t bytes) : data(bytes), buffer{bytes, data.data(), 0} {}
    std::vector<std::byte> data;
    AudioQueueBuffer buffer;
  };

  std::uint32_t frameCount(const AudioQueueBuffer& buffer) const {
    return buffer.mAudioDataBytesCapacity / format_.mBytesPerFrame;
  }
  void run();
  bool nextChunk(std::shared_ptr<void>& hold, bool& metering);
  void store(const std::int16_t* samples, std::size_t frames);
  void deliverFilled();
  void scheduleChunk();
  void releaseChunk();

  const AudioStreamBasicDescription format_;
  const AudioQueueInputCallback callback_;
  void* const userData_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::deque<AudioQueueBuffer*> enqueued_;  // filled in this order
  bool running_ = false;
  bool stopping_ = false;
  bool disposed_ = false;
  bool metering_ = false;
  std::vector<AudioQueueLevelMeterState> levels_;
  std::unique_ptr<AudioInputSource::Capture> capture_;  // replaced only while the thread is not running
  std::size_t chunkFrames_ = 0;                         // likewise
  std::shared_ptr<void> recording_;                     // counts this queue as recording while it runs
  std::thread thread_;

  // The queue's thread only, once started: the frames captured so far, and how far the front
  // enqueued buffer is filled, from which frame on.
  std::uint64_t capturedFrames_ = 0;
  std::uint32_t filledFrames_ = 0;
  std::uint64_t filledFrom_ = 0;

  // Sources that are not live are paced by the main run loop: each chunk is due when the clock
  // passes its last frame; a task then releases it to the queue's thread with a hold that keeps a
  // virtual clock still until the chunk has been metered and stored (and a buffer it filled written).
  bool paced_ = false;
  double startTime_ = 0;
  std::uint64_t chunksDue_ = 0;               // main thread
  std::optional<RunLoop::TaskId> chunkTask_;  // main thread
  std::deque<std::shared_ptr<void>> released_;
};

OSStatus AudioQueue::allocateBuffer(std::uint32_t byteSize, AudioQueueBufferRef* outBuffer) {
  if (!outBuffer || byteSize < format_.mBytesPerFrame) return kAudio_ParamError;
  std::lock_guard lock(mutex_);
  if (disposed_) return kAudio_ParamError;
  slots_.push_back(std::make_unique<Slot>(byteSize));
  *outBuffer = &slots_.back()->buffer;
  return noErr;
}

OSStatus AudioQueue::enqueueBuffer(AudioQueueBufferRef buffer) {
  std::lock_guard lock(mutex_);
  if (disposed_) return kAudio_ParamError;
  if (std::none_of(slots_.begin(), slots_.end(), [buffer](const auto& slot) { return &slot->buffer == buffer; })) {
    return kAudioQueueErr_InvalidBuffer;
  }
  if (std::find(enqueued_.begin(), enqueued_.end(), buffer) != enqueued_.end()) return kAudioQueueErr_BufferInQueue;
  enqueued_.push_back(buffer);
  return noErr;
}

OSStatus AudioQueue::start() {
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudio_ParamError;
    if (running_) return noErr;
  }
  const auto source = AudioInput::source();
  auto capture = source && source->inputIsAvailable()
                     ? source->startCapture(format_.mSampleRate, format_.mChannelsPerFrame)
                     : nullptr;
  if (!capture) return kAudioQueueErr_CannotStart;
  std::lock_guard lock(mutex_);
  if (disposed_ || running_) return disposed_ ? kAudio_ParamError : noErr;
  chunkFrames_ = std::max<std::size_t>(1, capture->chunkFrames());
  capture_ = std::move(capture);
  recording_ = AudioInput::markRecording();
  running_ = true;
  capturedFrames_ = 0;
  filledFrames_ = 0;
  paced_ = !source->isLive();
  startTime_ = RunLoop::main().now();
  chunksDue_ = 0;
  if (paced_) scheduleChunk();
  thread_ = std::thread([self = shared_from_this()] { self->run(); });
  return noErr;
}

OSStatus AudioQueue::stop() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudio_ParamError;
    if (!running_) return noErr;
    running_ = false;
    stopping_ = true;
    if (chunkTask_) RunLoop::main().cancel(*chunkTask_);
    chunkTask_.reset();
    // A paced thread still stores the chunks already released; a live one gives up its wait.
    if (!paced_) capture_->cancel();
    thread.swap(thread_);
  }
  wake_.notify_all();
  thread.join();
  std::unique_ptr<AudioInputSource::Capture> capture;
  std::shared_ptr<void> recording;
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    enqueued_.clear();
    capture.swap(capture_);
    recording.swap(recording_);
  }
  return noErr;
}

OSStatus AudioQueue::dispose() {
  if (const OSStatus status = stop(); status != noErr) return status;
  std::lock_guard lock(mutex_);
  disposed_ = true;
  slots_.clear();
  return noErr;
}

void AudioQueue::run() {
  const std::uint32_t channels = format_.mChannelsPerFrame;
  std::vector<std::int16_t> chunk(chunkFrames_ * channels);
  std::vector<AudioQueueLevelMeterState> levels(channels);
  std::shared_ptr<void> hold;
  bool metering;
  while (nextChunk(hold, metering)) {
    if (!capture_->read(chunk.data(), chunkFrames_)) break;
    if (metering) {
      measureAudioLevels(chunk.data(), chunkFrames_, channels, levels.data());
      std::lock_guard lock(mutex_);
      if (metering_) levels_ = levels;
    }
    store(chunk.data(), chunkFrames_);
    hold.reset();
  }
  deliverFilled();  // the queue stops: what the front buffer holds so far
}

bool AudioQueue::nextChunk(std::shared_ptr<void>& hold, bool& metering) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return stopping_ || !paced_ || !released_.empty(); });
  if (paced_ && !released_.empty()) {
    hold = std::move(released_.front());
    released_.pop_front();
  } else if (stopping_) {
    return false;
  }
  metering = metering_;
  return true;
}

void AudioQueue::store(const std::int16_t* samples, std::size_t frames) {
  const std::uint32_t channels = format_.mChannelsPerFrame;
  while (frames > 0) {
    AudioQueueBuffer* buffer;
    {
      std::lock_guard lock(mutex_);
      if (enqueued_.empty()) break;  // no buffer to take them: the frames are lost
      buffer = enqueued_.front();
    }
    if (filledFrames_ == 0) filledFrom_ = capturedFrames_;
    const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(frameCount(*buffer) - filledFrames_, frames));
    std::memcpy(static_cast<std::int16_t*>(buffer->mAudioData) + std::size_t{filledFrames_} * channels, samples,
                std::size_t{taken} * format_.mBytesPerFrame);
    filledFrames_ += taken;
    capturedFrames_ += taken;
    samples += std::size_t{taken} * channels;
    frames -= taken;
    if (filledFrames_ == frameCount(*buffer)) deliverFilled();
  }
  capturedFrames_ += frames;
}

void AudioQueue::deliverFilled() {
  if (filledFrames_ == 0) return;
  AudioQueueBuffer* buffer;
  {
    std::lock_guard lock(mutex_);
    buffer = enqueued_.front();
    enqueued_.pop_front();
  }
  const std::uint32_t frames = filledFrames_;
  filledFrames_ = 0;
  buffer->mAudioDataByteSize = frames * format_.mBytesPerFrame;
  const AudioTimeStamp startTime{static_cast<double>(filledFrom_)};
  callback_(userData_, shared_from_this(), buffer, &startTime, frames, nullptr);
}

// Main thread, with the mutex held.
void AudioQueue::scheduleChunk() {
  auto& loop = RunLoop::main();
  const double due = startTime_ + static_cast<double>((chunksDue_ + 1) * chunkFrames_) / format_.mSampleRate;
  chunkTask_ = loop.schedule(due - loop.now(), [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->releaseChunk();
  });
}

void AudioQueue::releaseChunk() {
  auto hold = RunLoop::main().beginBackgroundWork();
  std::lock_guard lock(mutex_);
  if (!running_) return;
  ++chunksDue_;
  released_.push_back(std::move(hold));
  scheduleChunk();
  wake_.notify_all();
}

OSStatus AudioQueue::getProperty(AudioQueuePropertyID property, void* data, std::uint32_t* ioDataSize) {
  std::lock_guard lock(mutex_);
  if (disposed_) return kAudio_ParamError;
  switch (property) {
    case kAudioQueueProperty_StreamDescription:
      return copyOut(&format_, sizeof(format_), data, ioDataSize);
    case kAudioQueueProperty_MaximumOutputPacketSize:
      return copyOut(&format_.mBytesPerPacket, sizeof(std::uint32_t), data, ioDataSize);
    case kAudioQueueProperty_MagicCookie:
      return copyOut(nullptr, 0, data, ioDataSize);
    case kAudioQueueProperty_EnableLevelMetering: {
      const std::uint32_t enabled = metering_;
      return copyOut(&enabled, sizeof(enabled), data, ioDataSize);
    }
    case kAudioQueueProperty_CurrentLevelMeterDB: {
      if (!metering_) return kAudioQueueErr_InvalidProperty;
      if (!ioDataSize) return kAudio_ParamError;
      const auto records = std::min<std::size_t>(*ioDataSize / sizeof(AudioQueueLevelMeterState), levels_.size());
      return copyOut(levels_.data(), static_cast<std::uint32_t>(records * sizeof(AudioQueueLevelMeterState)), data,
                     ioDataSize);
    }
    default:
      return kAudioQueueErr_InvalidProperty;
  }
}

OSStatus AudioQueue::getPropertySize(AudioQueuePropertyID property, std::uint32_t* outDataSize) {
  if (!outDataSize) return kAudio_ParamError;
  std::lock_guard lock(mutex_);
  if (disposed_) return kAudio_ParamError;
  switch (property) {
    case kAudioQueueProperty_StreamDescription:
      *outDataSize = sizeof(AudioStreamBasicDescription);
      return noErr;
    case kAudioQueueProperty_MaximumOutputPacketSize:
    case kAudioQueueProperty_EnableLevelMetering:
      *outDataSize = sizeof(std::uint32_t);
      return noErr;
    case kAudioQueueProperty_MagicCookie:
      *outDataSize = 0;
      return noErr;
    case kAudioQueueProperty_CurrentLevelMeterDB:
      *outDataSize = format_.mChannelsPerFrame * sizeof(AudioQueueLevelMeterState);
      return noErr;
    default:
      return kAudioQueueErr_InvalidProperty;
  }
}

OSStatus AudioQueue::setProperty(AudioQueuePropertyID property, const void* data, std::uint32_t dataSize) {
  std::lock_guard lock(mutex_);
  if (disposed_) return kAudio_ParamError;
  if (property != kAudioQueueProperty_EnableLevelMetering) return kAudioQueueErr_InvalidProperty;
  if (!data) return kAudio_ParamError;
  if (dataSize != sizeof(std::uint32_t)) return kAudioQueueErr_InvalidPropertySize;
  std::uint32_t enabled;
  std::memcpy(&enabled, data, sizeof(enabled));
  if (enabled && !metering_) {
    levels_.assign(format_.mChannelsPerFrame, AudioQueueLevelMeterState{kSilenceDb, kSilenceDb});
  }
  metering_ = enabled != 0;
  return noErr;
}

OSStatus AudioQueueNewInput(const AudioStreamBasicDescription* format, AudioQueueInputCallback callback,
                            void* userData, AudioQueueRef* outQueue) {
  if (!format || !callback || !outQueue) return kAudio_ParamError;
  if (!isPackedLinearPCM16(*format)) return kAudioFormatUnsupportedDataFormatError;
  *outQueue = std::make_shared<AudioQueue>(*format, callback, userData);
  return noErr;
}

OSStatus AudioQueueAllocateBuffer(const AudioQueueRef& queue, std::uint32_t byteSize, AudioQueueBufferRef* outBuffer) {
  return queue ? queue->allocateBuffer(byteSize, outBuffer) : kAudio_ParamError;
}

OSStatus AudioQueueEnqueueBuffer(const AudioQueueRef& queue, AudioQueueBufferRef buffer) {
  return queue ? queue->enqueueBuffer(buffer) : kAudio_ParamError;
}

OSStatus AudioQueueStart(const AudioQueueRef& queue) { return queue ? queue->start() : kAudio_ParamError; }

OSStatus AudioQueueStop(const AudioQueueRef& queue) { return queue ? queue->stop() : kAudio_ParamError; }

OSStatus AudioQueueDispose(const AudioQueueRef& queue) { return queue ? queue->dispose() : kAudio_ParamError; }

OSStatus AudioQueueGetProperty(const AudioQueueRef& queue, AudioQueuePropertyID property, void* data,
                               std::uint32_t* ioDataSize) {
  return queue ? queue->getProperty(property, data, ioDataSize) : kAudio_ParamError;
}

OSStatus AudioQueueGetPropertySize(const AudioQueueRef& queue, AudioQueuePropertyID property,
                                   std::uint32_t* outDataSize) {
  return queue ? queue->getPropertySize(property, outDataSize) : kAudio_ParamError;
}

OSStatus AudioQueueSetProperty(const AudioQueueRef& queue, AudioQueuePropertyID property, const void* data,
                               std::uint32_t dataSize) {
  return queue ? queue->setProperty(property, data, dataSize) : kAudio_ParamError;
}
