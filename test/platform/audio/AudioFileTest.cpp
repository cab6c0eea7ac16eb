#include "audio/AudioFile.h"
#include <sndfile.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <vector>
#include "support/TempDir.h"

namespace {
const AudioStreamBasicDescription kStereo = {
    44100, kAudioFormatLinearPCM, kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked, 4, 1, 4, 2,
    16, 0};
}

TEST(AudioFileTest, WritesPacketsIntoALittleEndianPcm16CafFile) {
  TempDir dir;
  const std::string path = dir.file("out.caf");
  AudioFileID file = nullptr;
  ASSERT_EQ(AudioFileCreateWithURL(path, kAudioFileCAFType, &kStereo, kAudioFileFlags_EraseFile, &file), noErr);
  const std::vector<std::int16_t> samples = {1, -1, 2, -2, 3, -3};
  std::uint32_t packets = 5;  // more than the bytes hold
  ASSERT_EQ(AudioFileWritePackets(file, false, 12, nullptr, 0, &packets, samples.data()), noErr);
  EXPECT_EQ(packets, 3u);
  packets = 1;
  ASSERT_EQ(AudioFileWritePackets(file, false, 4, nullptr, 5, &packets, samples.data()), noErr);  // a gap
  EXPECT_EQ(AudioFileGetPropertyInfo(file, kAudioFilePropertyMagicCookieData, nullptr, nullptr),
            kAudioFileUnsupportedPropertyError);
  ASSERT_EQ(AudioFileClose(file), noErr);

  SF_INFO info{};
  SNDFILE* read = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 2);
  ASSERT_EQ(info.frames, 6);
  std::vector<short> back(12);
  sf_readf_short(read, back.data(), 6);
  sf_close(read);
  EXPECT_EQ(back, (std::vector<short>{1, -1, 2, -2, 3, -3, 0, 0, 0, 0, 1, -1}));

  // Without the erase flag an existing file stays.
  EXPECT_EQ(AudioFileCreateWithURL(path, kAudioFileCAFType, &kStereo, 0, &file), dupFNErr);
  EXPECT_EQ(std::filesystem::file_size(path) > 0, true);
}

TEST(AudioFileTest, RefusesOtherTypesFormatsAndMissingFolders) {
  TempDir dir;
  AudioFileID file = nullptr;
  EXPECT_EQ(AudioFileCreateWithURL(dir.file("a.wav"), fourCC("WAVE"), &kStereo, 1, &file),
            kAudioFileUnsupportedFileTypeError);
  auto floats = kStereo;
  floats.mFormatFlags = kLinearPCMFormatFlagIsFloat | kLinearPCMFormatFlagIsPacked;
  EXPECT_EQ(AudioFileCreateWithURL(dir.file("a.caf"), kAudioFileCAFType, &floats, 1, &file),
            kAudioFileUnsupportedDataFormatError);
  EXPECT_EQ(AudioFileCreateWithURL(dir.file("missing/a.caf"), kAudioFileCAFType, &kStereo, 1, &file), fnfErr);
  EXPECT_EQ(file, nullptr);
}
