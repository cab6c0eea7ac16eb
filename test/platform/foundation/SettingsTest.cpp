#include "foundation/Settings.h"
#include <gtest/gtest.h>
#include <optional>
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace {
// A bundle and a user config folder of the test's own; restores the real ones afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NSBundle::mainBundle().setResourcePath(bundle_.path());
    configHome_.emplace("XDG_CONFIG_HOME", config_.path());
    NSFileManager::defaultManager().createDirectoryAtPath(config_.file("kvorra"));
  }
  void TearDown() override {
    configHome_.reset();
    Settings::shared().load(std::nullopt);
  }
  void write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, text));
  }
  std::string bundleFile() const { return bundle_.file("settings.toml"); }
  std::string userFile() const { return config_.file("kvorra/settings.toml"); }

  TempDir bundle_, config_, other_;
  std::optional<ScopedEnvironment> configHome_;
};
}  // namespace

TEST_F(SettingsTest, LaterFilesOverrideKeyByKey) {
  write(bundleFile(), "[install]\nhost = \"bundle:1\"\nappId = \"A\"\n[ads]\nchannel = 1234\n");
  write(userFile(), "[install]\nhost = \"user:2\"\n");
  write(other_.file("explicit.toml"), "ads.channel = \"x\"\n[scores]\nhost = \"s\"\n");
  auto& settings = Settings::shared();

  settings.load(std::nullopt);
  EXPECT_EQ(settings.string("install.host"), "user:2");
  EXPECT_EQ(settings.string("install.appId"), "A");
  EXPECT_EQ(settings.string("ads.channel"), "1234");
  EXPECT_EQ(settings.string("scores.host"), "");

  settings.load(other_.file("explicit.toml"));
  EXPECT_EQ(settings.string("install.host"), "user:2");
  EXPECT_EQ(settings.string("ads.channel"), "x");
  EXPECT_EQ(settings.string("scores.host"), "s");
  EXPECT_EQ(settings.string("no.such"), "");
}

TEST_F(SettingsTest, ErrorsNameTheFileAndLineAndKeepTheOldValues) {
  write(bundleFile(), "[install]\nhost = \"good\"\n");
  auto& settings = Settings::shared();
  settings.load(std::nullopt);

  const std::string broken = other_.file("broken.toml");
  const struct {
    std::string text;
    std::string prefix;
  } cases[] = {
      {"[install]\nhost = \"a\"\npassword = \"unterminated\n", broken + ":3: "},
      {"# fine\n[ads]\nchannel = true\n", broken + ":3: "},
  };
  for (const auto& c : cases) {
    write(broken, c.text);
    try {
      settings.load(broken);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.prefix, 0), 0u) << error.what();
    }
    EXPECT_EQ(settings.string("install.host"), "good");
  }

  write(userFile(), "x = = 1\n");
  EXPECT_THROW(settings.load(std::nullopt), SettingsError);
  EXPECT_THROW(settings.load(other_.file("missing.toml")), SettingsError);
}

TEST_F(SettingsTest, BundledFileHasEveryKeyTheApplicationReads) {
  NSBundle::mainBundle().setResourcePath(KVORRA_BUNDLE_DIR);
  Settings::shared().load(std::nullopt);
  for (const char* key : {"ads.appName", "ads.channel", "ads.storeId", "info.webHost", "info.storeHostLabel",
                          "info.copyright"}) {
    EXPECT_NE(Settings::shared().string(key), "") << key;
  }
  for (const char* key : {"install.appId", "install.password"}) {
    const std::string value = Settings::shared().string(key);
    ASSERT_EQ(value.size(), 36u) << key;
    for (int dash : {8, 13, 18, 23}) EXPECT_EQ(value[dash], '-') << key;
  }
  EXPECT_EQ(Settings::shared().string("info.webHost"), "www.orvanex.com");
}

TEST_F(SettingsTest, DeepOrLargeFilesAreRefusedWithFileAndLine) {
  auto dotted = [](int parts, const std::string& separator) {
    std::string key = "a";
    for (int i = 1; i < parts; ++i) key += separator + "a";
    return key;
  };
  std::string inlineTables = "x = ";
  for (int i = 0; i < 100; ++i) inlineTables += "{ a.b = ";
  inlineTables += "1" + std::string(100, '}') + "\n";
  const std::pair<std::string, std::string> cases[] = {
      {"# fine\n[" + dotted(60000, ".") + "]\n", ":2: nested more than 128 levels deep"},
      {"[ads]\n" + dotted(30000, ".") + " = \"x\"\n", ":2: nested more than 128 levels deep"},
      {"[" + dotted(100, ".") + "]\n" + dotted(29, " . ") + " = 1\n", ":2: nested more than 128 levels deep"},
      {"s = \"\"\"\n.\n\"\"\"\n" + inlineTables, ":4: nested more than 128 levels deep"},
      {"x = \"" + std::string(1 << 20, 'x') + "\"\n", ": larger than 1 MB"},
  };
  for (const auto& [text, error] : cases) {
    write(other_.file("bad.toml"), text);
    try {
      Settings::shared().load(other_.file("bad.toml"));
      ADD_FAILURE() << error;
    } catch (const SettingsError& e) {
      EXPECT_EQ(e.what(), other_.file("bad.toml") + error);
    }
  }
  // Within the limit, deep keys and long dotted names load.
  write(other_.file("deep.toml"), "[" + dotted(100, ".") + "]\n" + dotted(28, ".") + " = \"deep\"\nt = { b.c = \"x\", d = { e = \"y\" } }\n");
  ASSERT_NO_THROW(Settings::shared().load(other_.file("deep.toml")));
  EXPECT_EQ(Settings::shared().string(dotted(128, ".")), "deep");
  EXPECT_EQ(Settings::shared().string(dotted(100, ".") + ".t.d.e"), "y");
}

TEST_F(SettingsTest, NoErrorShowsTheInstallPasswordsValue) {
  const std::string file = other_.file("secret.toml");
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"[install]\npassword = 12345678901234567890123\n", ":2: install.password is not valid (its value is not shown)"},
      {"# x\ninstall.password = 98765a4321\n", ":2: install.password is not valid (its value is not shown)"},
      {"install = { password = 55555555555555555555555 }\n", ":1: install is not valid (its value is not shown)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write(file, c.text);
    try {
      Settings::shared().load(file);
      ADD_FAILURE() << "no error";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.what(), file + c.error);
    }
  }
  // Another key's error still says what the library saw.
  write(file, "[ads]\nchannel = 12345678901234567890123\n");
  try {
    Settings::shared().load(file);
    ADD_FAILURE() << "no error";
  } catch (const SettingsError& error) {
    EXPECT_NE(std::string(error.what()).find("12345678901234567890123"), std::string::npos) << error.what();
  }
}
