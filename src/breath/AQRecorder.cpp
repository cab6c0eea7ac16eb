#include "breath/AQRecorder.h"
#include <cmath>
#include <exception>
#include <vector>
#include "audio/AudioSession.h"
#include "audio/CAXException.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"

AQRecorder::AQRecorder() : recordFormat{}, isRunning(false), recordPacket(0) {}

AQRecorder::~AQRecorder() {
  if (queue) AudioQueueDispose(queue);
  if (recordFile) AudioFileClose(recordFile);
}

void AQRecorder::SetupAudioFormat(std::uint32_t inFormatID) {
  recordFormat = {};
  std::uint32_t size = sizeof(recordFormat.mSampleRate);
  XThrowIfError(AudioSessionGetProperty(kAudioSessionProperty_CurrentHardwareSampleRate, &size,
                                        &recordFormat.mSampleRate),
                "couldn't get hardware sample rate");
  size = sizeof(recordFormat.mChannelsPerFrame);
  XThrowIfError(AudioSessionGetProperty(kAudioSessionProperty_CurrentHardwareInputNumberChannels, &size,
                                        &recordFormat.mChannelsPerFrame),
                "couldn't get input channel count");
  recordFormat.mFormatID = inFormatID;
  if (inFormatID == kAudioFormatLinearPCM) {
    recordFormat.mFormatFlags = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
    recordFormat.mBitsPerChannel = 16;
    recordFormat.mBytesPerPacket = recordFormat.mBytesPerFrame =
        (recordFormat.mBitsPerChannel / 8) * recordFormat.mChannelsPerFrame;
    recordFormat.mFramesPerPacket = 1;
  }
}

int AQRecorder::ComputeRecordBufferSize(const AudioStreamBasicDescription* format, float seconds) {
  int packets, frames, bytes = 0;
  try {
    frames = static_cast<int>(std::ceil(seconds * format->mSampleRate));
    if (format->mBytesPerFrame > 0) {
      bytes = frames * static_cast<int>(format->mBytesPerFrame);
    } else {
      std::uint32_t maxPacketSize;
      if (format->mBytesPerPacket > 0) {
        maxPacketSize = format->mBytesPerPacket;
      } else {
        std::uint32_t propertySize = sizeof(maxPacketSize);
        XThrowIfError(AudioQueueGetProperty(queue, kAudioQueueProperty_MaximumOutputPacketSize, &maxPacketSize,
                                            &propertySize),
                      "couldn't get queue's maximum output packet size");
      }
      packets = format->mFramesPerPacket > 0 ? static_cast<int>(static_cast<std::uint32_t>(frames) /
                                                                 format->mFramesPerPacket)
                                             : frames;
      if (packets == 0) packets = 1;
      bytes = packets * static_cast<int>(maxPacketSize);
    }
  } catch (const CAXException& e) {
    e.print();
    return 0;
  }
  return bytes;
}

void AQRecorder::CopyEncoderCookieToFile() {
  std::uint32_t propertySize;
  if (AudioQueueGetPropertySize(queue, kAudioQueueProperty_MagicCookie, &propertySize) != noErr ||
      propertySize == 0) {
    return;
  }
  std::vector<char> magicCookie(propertySize);
  XThrowIfError(AudioQueueGetProperty(queue, kAudioQueueProperty_MagicCookie, magicCookie.data(), &propertySize),
                "get audio converter's magic cookie");
  std::uint32_t willEatTheCookie = 0;
  if (AudioFileGetPropertyInfo(recordFile, kAudioFilePropertyMagicCookieData, nullptr, &willEatTheCookie) ==
          noErr &&
      willEatTheCookie) {
    XThrowIfError(AudioFileSetProperty(recordFile, kAudioFilePropertyMagicCookieData, propertySize,
                                       magicCookie.data()),
                  "set audio file's magic cookie");
  }
}

void AQRecorder::MyInputBufferHandler(void* inUserData, AudioQueueRef inAQ, AudioQueueBufferRef inBuffer,
                                      const AudioTimeStamp*, std::uint32_t inNumPackets,
                                      const AudioStreamPacketDescription* inPacketDesc) {
  auto* aqr = static_cast<AQRecorder*>(inUserData);
  try {
    if (inNumPackets > 0) {
      XThrowIfError(AudioFileWritePackets(aqr->recordFile, false, inBuffer->mAudioDataByteSize, inPacketDesc,
                                          aqr->recordPacket, &inNumPackets, inBuffer->mAudioData),
                    "AudioFileWritePackets failed");
      aqr->recordPacket += inNumPackets;
    }
    if (aqr->isRunning) XThrowIfError(AudioQueueEnqueueBuffer(inAQ, inBuffer), "AudioQueueEnqueueBuffer failed");
  } catch (const CAXException& e) {
    e.print();
  }
}

void AQRecorder::StartRecord(const std::string& inRecordFile) {
  try {
    fileName = inRecordFile;
    SetupAudioFormat(kAudioFormatLinearPCM);
    XThrowIfError(AudioQueueNewInput(&recordFormat, MyInputBufferHandler, this, &queue), "AudioQueueNewInput failed");
    recordPacket = 0;
    std::uint32_t size = sizeof(recordFormat);
    XThrowIfError(AudioQueueGetProperty(queue, kAudioQueueProperty_StreamDescription, &recordFormat, &size),
                  "couldn't get queue's format");
    const std::string recordFilePath = AppHome::temporaryDirectory() + "/" + inRecordFile;
    XThrowIfError(AudioFileCreateWithURL(recordFilePath, kAudioFileCAFType, &recordFormat,
                                         kAudioFileFlags_EraseFile, &recordFile),
                  "AudioFileCreateWithURL failed");
    CopyEncoderCookieToFile();
    const int bufferByteSize = ComputeRecordBufferSize(&recordFormat, 1.0f);
    for (auto& buffer : buffers) {
      XThrowIfError(AudioQueueAllocateBuffer(queue, static_cast<std::uint32_t>(bufferByteSize), &buffer),
                    "AudioQueueAllocateBuffer failed");
      XThrowIfError(AudioQueueEnqueueBuffer(queue, buffer), "AudioQueueEnqueueBuffer failed");
    }
    isRunning = true;
    XThrowIfError(AudioQueueStart(queue), "AudioQueueStart failed");
  } catch (const CAXException& e) {
    e.print();
  } catch (...) {
    NSLog("An unknown error occurred\n");
  }
}

void AQRecorder::StopRecord() {
  isRunning = false;  // first, so that the callback no longer re-enqueues
  try {
    XThrowIfError(AudioQueueStop(queue), "AudioQueueStop failed");
    CopyEncoderCookieToFile();
  } catch (const CAXException& e) {
    // Printed like every other audio error; the queue is still disposed of and the file closed.
    e.print();
  }
  fileName.clear();
  AudioQueueDispose(queue);
  if (recordFile) AudioFileClose(recordFile);
  recordFile = nullptr;
}
