#include "audio/AudioFile.h"
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Written to a temporary file in the same folder and renamed over the target at close, so that a
// recording that cannot be written whole (a full disk) leaves the previous one in place.
class AudioFile {
 public:
  AudioFile(SNDFILE* file, std::uint32_t bytesPerFrame, std::string path, std::string temporary)
      : file_(file), bytesPerFrame_(bytesPerFrame), path_(std::move(path)), temporary_(std::move(temporary)) {}
  ~AudioFile() {
    const bool whole = sf_close(file_) == 0 && !failed_;
    if (!whole || std::rename(temporary_.c_str(), path_.c_str()) != 0) std::remove(temporary_.c_str());
  }
  AudioFile(const AudioFile&) = delete;
  AudioFile& operator=(const AudioFile&) = delete;

  OSStatus writePackets(std::uint32_t numBytes, std::int64_t startingPacket, std::uint32_t* ioNumPackets,
                        const void* buffer) {
    const sf_count_t packets = std::min<sf_count_t>(*ioNumPackets, numBytes / bytesPerFrame_);
    if (startingPacket != position_ && sf_seek(file_, startingPacket, SEEK_SET) < 0) {
      return kAudioFileInvalidPacketOffsetError;
    }
    position_ = startingPacket;
    const sf_count_t written = sf_writef_short(file_, static_cast<const short*>(buffer), packets);
    position_ += written;
    *ioNumPackets = static_cast<std::uint32_t>(written);
    failed_ = failed_ || written != packets;
    return written == packets ? noErr : kAudioFileUnspecifiedError;
  }

 private:
  SNDFILE* file_;
  std::uint32_t bytesPerFrame_;
  std::int64_t position_ = 0;
  std::string path_, temporary_;
  bool failed_ = false;
};

namespace {
OSStatus openFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return fnfErr;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAudioFilePermissionsError;
    default:
      return kAudioFileUnspecifiedError;
  }
}
}  // namespace

OSStatus AudioFileCreateWithURL(const std::string& path, AudioFileTypeID fileType,
                                const AudioStreamBasicDescription* format, AudioFileFlags flags,
                                AudioFileID* outFile) {
  if (!format || !outFile) return kAudio_ParamError;
  if (fileType != kAudioFileCAFType) return kAudioFileUnsupportedFileTypeError;
  if (!isPackedLinearPCM16(*format)) return kAudioFileUnsupportedDataFormatError;
  std::error_code ec;
  if (!(flags & kAudioFileFlags_EraseFile) && std::filesystem::exists(path, ec)) return dupFNErr;
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(format->mSampleRate));  // libsndfile keeps whole rates
  info.channels = static_cast<int>(format->mChannelsPerFrame);
  info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return openFailure(errno);
  ::fchmod(fd, 0644);
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (!file) {
    ::close(fd);
    std::remove(temporary.c_str());
    return kAudioFileUnspecifiedError;
  }
  *outFile = new AudioFile(file, format->mBytesPerFrame, path, std::move(temporary));
  return noErr;
}

OSStatus AudioFileWritePackets(AudioFileID file, bool, std::uint32_t numBytes, const AudioStreamPacketDescription*,
                               std::int64_t startingPacket, std::uint32_t* ioNumPackets, const void* buffer) {
  if (!file || !ioNumPackets || !buffer || startingPacket < 0) return kAudio_ParamError;
  return file->writePackets(numBytes, startingPacket, ioNumPackets, buffer);
}

OSStatus AudioFileClose(AudioFileID file) {
  if (!file) return kAudio_ParamError;
  delete file;
  return noErr;
}

OSStatus AudioFileGetPropertyInfo(AudioFileID file, AudioFilePropertyID, std::uint32_t*, std::uint32_t*) {
  return file ? kAudioFileUnsupportedPropertyError : kAudio_ParamError;
}

OSStatus AudioFileSetProperty(AudioFileID file, AudioFilePropertyID, std::uint32_t, const void*) {
  return file ? kAudioFileUnsupportedPropertyError : kAudio_ParamError;
}
