// The audio layer's shared vocabulary: status codes, four-character codes, the stream description,
// time stamps and per-channel levels, as the application's audio code uses them.
#pragma once
#include <cstdint>

using OSStatus = std::int32_t;
using OSType = std::uint32_t;

// A four-character code such as 'lpcm', its first character in the highest byte.
constexpr OSType fourCC(const char (&code)[5]) {
  return (static_cast<OSType>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<OSType>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<OSType>(static_cast<unsigned char>(code[2])) << 8) | static_cast<unsigned char>(code[3]);
}

constexpr OSStatus noErr = 0;
constexpr OSStatus kAudio_ParamError = -50;
constexpr OSStatus kAudioFormatUnsupportedDataFormatError = static_cast<OSStatus>(fourCC("fmt?"));

constexpr OSType kAudioFormatLinearPCM = fourCC("lpcm");
constexpr std::uint32_t kLinearPCMFormatFlagIsFloat = 1;
constexpr std::uint32_t kLinearPCMFormatFlagIsBigEndian = 2;
constexpr std::uint32_t kLinearPCMFormatFlagIsSignedInteger = 4;
constexpr std::uint32_t kLinearPCMFormatFlagIsPacked = 8;

struct AudioStreamBasicDescription {
  double mSampleRate;
  std::uint32_t mFormatID;
  std::uint32_t mFormatFlags;
  std::uint32_t mBytesPerPacket;
  std::uint32_t mFramesPerPacket;
  std::uint32_t mBytesPerFrame;
  std::uint32_t mChannelsPerFrame;
  std::uint32_t mBitsPerChannel;
  std::uint32_t mReserved;
};
static_assert(sizeof(AudioStreamBasicDescription) == 40);

// Where a packet lies in a buffer of variable-size packets; linear PCM needs none.
struct AudioStreamPacketDescription {
  std::int64_t mStartOffset;
  std::uint32_t mVariableFramesInPacket;
  std::uint32_t mDataByteSize;
};

// When a buffer's first frame was captured, counted in frames since the queue started.
struct AudioTimeStamp {
  double mSampleTime;
};

// One channel's level in dB (0 = full scale).
struct AudioQueueLevelMeterState {
  float mAveragePower;
  float mPeakPower;
};
static_assert(sizeof(AudioQueueLevelMeterState) == 8);

// The one format the queues and the file writer handle: 16-bit signed packed little-endian linear
// PCM, one frame per packet, at least one channel.
inline bool isPackedLinearPCM16(const AudioStreamBasicDescription& f) {
  const std::uint32_t required = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
  const std::uint32_t refused = kLinearPCMFormatFlagIsFloat | kLinearPCMFormatFlagIsBigEndian;
  return f.mFormatID == kAudioFormatLinearPCM && (f.mFormatFlags & required) == required &&
         (f.mFormatFlags & refused) == 0 && f.mBitsPerChannel == 16 && f.mChannelsPerFrame > 0 &&
         f.mSampleRate > 0 && f.mBytesPerFrame == 2 * f.mChannelsPerFrame && f.mFramesPerPacket == 1 &&
         f.mBytesPerPacket == f.mBytesPerFrame;
}
