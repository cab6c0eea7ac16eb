#include "audio/AudioQueue.h"
#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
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
  void scheduleRelease(const AudioQueueBuffer& buffer);
  void scheduleReleaseAt(double due, std::uint64_t generation);
  void release(std::uint64_t generation);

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
  std::thread thread_;
  double sampleTime_ = 0;  // the queue's thread only, once started

  // Sources that are not live are paced by the main run loop: each enqueued buffer is due when the
  // clock passes its last frame; a task then releases it to the queue's thread with a hold that
  // keeps a virtual clock still until the buffer has been delivered.
  bool paced_ = false;
  double startTime_ = 0;
  std::uint64_t pacedFrames_ = 0;
  std::uint64_t generation_ = 0;  // bumped by stop, so that releases of an earlier run do nothing
  std::deque<RunLoop::TaskId> releaseTasks_;
  std::deque<std::shared_ptr<void>> released_;
};

OSStatus AudioQueue::allocateBuffer(std::uint32_t byteSize, AudioQueueBufferRef* outBuffer) {
  if (!outBuffer || byteSize == 0) return kAudio_ParamError;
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
  if (running_ && paced_) scheduleRelease(*buffer);
  wake_.notify_all();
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
  capture_ = std::move(capture);
  running_ = true;
  sampleTime_ = 0;
  paced_ = !source->isLive();
  startTime_ = RunLoop::main().now();
  pacedFrames_ = 0;
  if (paced_) {
    for (auto* buffer : enqueued_) scheduleRelease(*buffer);
  }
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
    ++generation_;
    for (auto task : releaseTasks_) RunLoop::main().cancel(task);
    releaseTasks_.clear();
    released_.clear();
    capture_->cancel();
    thread.swap(thread_);
  }
  wake_.notify_all();
  thread.join();
  std::unique_ptr<AudioInputSource::Capture> capture;
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    enqueued_.clear();
    capture.swap(capture_);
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
  for (;;) {
    AudioQueueBuffer* buffer;
    std::shared_ptr<void> hold;
    bool metering;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || (!enqueued_.empty() && (!paced_ || !released_.empty())); });
      if (stopping_) return;
      buffer = enqueued_.front();
      enqueued_.pop_front();
      if (paced_) {
        hold = std::move(released_.front());
        released_.pop_front();
      }
      metering = metering_;
    }
    const std::uint32_t frames = frameCount(*buffer);
    auto* samples = static_cast<std::int16_t*>(buffer->mAudioData);
    if (!capture_->read(samples, frames)) return;
    buffer->mAudioDataByteSize = frames * format_.mBytesPerFrame;
    if (metering) {
      std::vector<AudioQueueLevelMeterState> levels(channels);
      measureAudioLevels(samples, frames, channels, levels.data());
      std::lock_guard lock(mutex_);
      if (metering_) levels_ = std::move(levels);
    }
    const AudioTimeStamp startTime{sampleTime_};
    sampleTime_ += frames;
    callback_(userData_, shared_from_this(), buffer, &startTime, frames, nullptr);
  }
}

void AudioQueue::scheduleRelease(const AudioQueueBuffer& buffer) {
  pacedFrames_ += frameCount(buffer);
  const double due = startTime_ + static_cast<double>(pacedFrames_) / format_.mSampleRate;
  // Scheduling belongs to the main thread; the post runs there before the clock moves on.
  RunLoop::main().post([weak = weak_from_this(), generation = generation_, due] {
    if (auto self = weak.lock()) self->scheduleReleaseAt(due, generation);
  });
}

void AudioQueue::scheduleReleaseAt(double due, std::uint64_t generation) {
  auto& loop = RunLoop::main();
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  releaseTasks_.push_back(loop.schedule(due - loop.now(), [weak = weak_from_this(), generation] {
    if (auto self = weak.lock()) self->release(generation);
  }));
}

void AudioQueue::release(std::uint64_t generation) {
  auto hold = RunLoop::main().beginBackgroundWork();
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  releaseTasks_.pop_front();  // due times only grow, so releases run in the order they were scheduled
  released_.push_back(std::move(hold));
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
