// Records the microphone through an input queue into a CAF file of 16-bit linear PCM in the
// temporary folder: the recording is never read back, it exists so that the queue runs and its level
// metering can be read. Audio errors are caught at the entry points and printed.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "audio/AudioFile.h"
#include "audio/AudioQueue.h"

class AQRecorder {
 public:
  static constexpr int kNumberRecordBuffers = 3;

  AQRecorder();
  ~AQRecorder();
  AQRecorder(const AQRecorder&) = delete;
  AQRecorder& operator=(const AQRecorder&) = delete;

  // Records into `inRecordFile` in the temporary folder, replacing it.
  void StartRecord(const std::string& inRecordFile);
  void StopRecord();

  static void MyInputBufferHandler(void* inUserData, AudioQueueRef inAQ, AudioQueueBufferRef inBuffer,
                                   const AudioTimeStamp* inStartTime, std::uint32_t inNumPackets,
                                   const AudioStreamPacketDescription* inPacketDesc);

  // Read by the microphone controller and the meter group.
  AudioQueueRef queue;  // the current or last recording's queue
  AudioStreamBasicDescription recordFormat;
  std::atomic<bool> isRunning;  // also read by the input callback on the queue's thread

 private:
  void SetupAudioFormat(std::uint32_t inFormatID);
  void CopyEncoderCookieToFile();
  int ComputeRecordBufferSize(const AudioStreamBasicDescription* format, float seconds);

  std::string fileName;  // empty when no recording was started since the last stop
  AudioQueueBufferRef buffers[kNumberRecordBuffers] = {};
  AudioFileID recordFile = nullptr;
  std::int64_t recordPacket;
};
