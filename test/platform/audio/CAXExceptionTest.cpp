#include "audio/CAXException.h"
#include <gtest/gtest.h>
#include "audio/CAX4CCString.h"
#include "audio/OSTypeToStr.h"
#include "platform/audio/AudioFixture.h"

TEST(CAX4CCStringTest, ShowsPrintableCodesQuotedAndOtherStatusesAsNumbers) {
  const std::pair<OSStatus, const char*> cases[] = {
      {static_cast<OSStatus>(fourCC("fmt?")), "'fmt?'"},
      {-50, "-50"},  // bytes FF FF FF CE
      {0, "0"},
      {199999, "199999"},
      {-199999, "-199999"},
      {200000, "0x30d40"},
      {-200000, "0xfffcf2c0"},
      {-66681, "-66681"},
  };
  for (const auto& [status, text] : cases) EXPECT_STREQ(CAX4CCString(status).get(), text) << status;
}

TEST(OSTypeToStrTest, ShowsPrintableBytesAndEscapesTheRest) {
  EXPECT_EQ(OSTypeToStr(kAudioFormatLinearPCM), "lpcm");
  EXPECT_EQ(OSTypeToStr(fourCC("a\\b?")), "a\\x5cb?");
  EXPECT_EQ(OSTypeToStr(0x01207fff), "\\x01 \\x7f\\xff");
}

using CAXExceptionTest = AudioFixture;

TEST_F(CAXExceptionTest, KeepsUpTo255CharactersAndPrintsTheErrorLine) {
  const std::string longText(300, 'a');
  EXPECT_EQ(std::string(CAXException(longText.c_str(), 1).operation), longText.substr(0, 255));
  EXPECT_STREQ(CAXException(nullptr, 1).operation, "");
  try {
    XThrowIfError(noErr, "never");
    XThrowIfError(kAudioFormatUnsupportedDataFormatError, "AudioQueueNewInput failed");
    FAIL();
  } catch (const CAXException& e) {
    EXPECT_EQ(e.error, kAudioFormatUnsupportedDataFormatError);
    e.print();
  }
  EXPECT_EQ(console(), std::vector<std::string>{"Error: AudioQueueNewInput failed ('fmt?')"});
}
