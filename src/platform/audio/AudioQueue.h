// Audio input queues: a linear PCM format (16-bit signed, packed, little-endian, interleaved), buffers
// that the application allocates and enqueues, and a callback that the queue's own thread calls with
// each filled buffer. The queue records from AudioInput's source when it starts, in the source's own
// small chunks; with level metering on, it measures every chunk's channels as it arrives, so the
// current level is never older than one chunk, however large the buffers are.
#pragma once
#include <cstdint>
#include <memory>
#include "audio/CoreAudioTypes.h"

class AudioQueue;
// A queue stays valid as long as it is referenced; after AudioQueueDispose every call on it fails
// with kAudio_ParamError.
using AudioQueueRef = std::shared_ptr<AudioQueue>;
using AudioQueuePropertyID = std::uint32_t;

struct AudioQueueBuffer {
  const std::uint32_t mAudioDataBytesCapacity;
  void* const mAudioData;
  std::uint32_t mAudioDataByteSize;
};
using AudioQueueBufferRef = AudioQueueBuffer*;

// Called on the queue's own thread with a filled buffer; the buffer goes back to the application
// until it is enqueued again. For linear PCM the packet count is the number of frames.
using AudioQueueInputCallback = void (*)(void* userData, AudioQueueRef queue, AudioQueueBufferRef buffer,
                                         const AudioTimeStamp* startTime, std::uint32_t packetCount,
                                         const AudioStreamPacketDescription* packetDescriptions);

constexpr AudioQueuePropertyID kAudioQueueProperty_StreamDescription = fourCC("aqft");      // 40 bytes
constexpr AudioQueuePropertyID kAudioQueueProperty_MaximumOutputPacketSize = fourCC("xops");  // 4 bytes
constexpr AudioQueuePropertyID kAudioQueueProperty_MagicCookie = fourCC("aqmc");  // none for linear PCM
constexpr AudioQueuePropertyID kAudioQueueProperty_EnableLevelMetering = fourCC("aqme");  // 4 bytes, 0 or 1
// One AudioQueueLevelMeterState per channel, as many as the given size holds; needs metering on.
constexpr AudioQueuePropertyID kAudioQueueProperty_CurrentLevelMeterDB = fourCC("aqmd");

constexpr OSStatus kAudioQueueErr_InvalidBuffer = -66687;
constexpr OSStatus kAudioQueueErr_InvalidProperty = -66684;
constexpr OSStatus kAudioQueueErr_InvalidPropertySize = -66683;
constexpr OSStatus kAudioQueueErr_CannotStart = -66681;
constexpr OSStatus kAudioQueueErr_BufferInQueue = -66679;

// An unsupported format gives kAudioFormatUnsupportedDataFormatError.
OSStatus AudioQueueNewInput(const AudioStreamBasicDescription* format, AudioQueueInputCallback callback,
                            void* userData, AudioQueueRef* outQueue);
// kAudio_ParamError for a buffer smaller than one frame.
OSStatus AudioQueueAllocateBuffer(const AudioQueueRef& queue, std::uint32_t byteSize, AudioQueueBufferRef* outBuffer);
OSStatus AudioQueueEnqueueBuffer(const AudioQueueRef& queue, AudioQueueBufferRef buffer);
// Starts at once; kAudioQueueErr_CannotStart when the input cannot start (none, or unavailable).
OSStatus AudioQueueStart(const AudioQueueRef& queue);
// Stops at once: the partly filled buffer goes to the callback with the packets it holds, then no
// callback runs any more and the other enqueued buffers are dropped. Not from the queue's own
// callback.
OSStatus AudioQueueStop(const AudioQueueRef& queue);
// Stops the queue and frees its buffers.
OSStatus AudioQueueDispose(const AudioQueueRef& queue);
// `ioDataSize` gives the room in `data` and returns the size written.
OSStatus AudioQueueGetProperty(const AudioQueueRef& queue, AudioQueuePropertyID property, void* data,
                               std::uint32_t* ioDataSize);
OSStatus AudioQueueGetPropertySize(const AudioQueueRef& queue, AudioQueuePropertyID property,
                                   std::uint32_t* outDataSize);
OSStatus AudioQueueSetProperty(const AudioQueueRef& queue, AudioQueuePropertyID property, const void* data,
                               std::uint32_t dataSize);
