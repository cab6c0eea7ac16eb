// The audio file writer: CAF files of 16-bit little-endian linear PCM, written by packets (one
// frame each), on libsndfile.
#pragma once
#include <cstdint>
#include <string>
#include "audio/CoreAudioTypes.h"

class AudioFile;
using AudioFileID = AudioFile*;  // valid until AudioFileClose
using AudioFileTypeID = std::uint32_t;
using AudioFilePropertyID = std::uint32_t;
using AudioFileFlags = std::uint32_t;

constexpr AudioFileTypeID kAudioFileCAFType = fourCC("caff");
constexpr AudioFileFlags kAudioFileFlags_EraseFile = 1;  // replace an existing file
constexpr AudioFilePropertyID kAudioFilePropertyMagicCookieData = fourCC("mgic");

constexpr OSStatus kAudioFileUnspecifiedError = static_cast<OSStatus>(fourCC("wht?"));
constexpr OSStatus kAudioFileUnsupportedFileTypeError = static_cast<OSStatus>(fourCC("typ?"));
constexpr OSStatus kAudioFileUnsupportedDataFormatError = static_cast<OSStatus>(fourCC("fmt?"));
constexpr OSStatus kAudioFileUnsupportedPropertyError = static_cast<OSStatus>(fourCC("pty?"));
constexpr OSStatus kAudioFilePermissionsError = static_cast<OSStatus>(fourCC("prm?"));
constexpr OSStatus kAudioFileInvalidPacketOffsetError = static_cast<OSStatus>(fourCC("pck?"));
constexpr OSStatus fnfErr = -43;     // the folder does not exist
constexpr OSStatus dupFNErr = -48;   // the file exists and is not to be erased

// `path` is the file's path in the file system.
OSStatus AudioFileCreateWithURL(const std::string& path, AudioFileTypeID fileType,
                                const AudioStreamBasicDescription* format, AudioFileFlags flags,
                                AudioFileID* outFile);
// Writes up to `ioNumPackets` packets of `buffer` (no more than `numBytes` hold) from packet
// `startingPacket` on, and returns the number written. The cache flag is not used.
OSStatus AudioFileWritePackets(AudioFileID file, bool useCache, std::uint32_t numBytes,
                               const AudioStreamPacketDescription* packetDescriptions, std::int64_t startingPacket,
                               std::uint32_t* ioNumPackets, const void* buffer);
OSStatus AudioFileClose(AudioFileID file);
// The writer keeps no properties: both give kAudioFileUnsupportedPropertyError.
OSStatus AudioFileGetPropertyInfo(AudioFileID file, AudioFilePropertyID property, std::uint32_t* outDataSize,
                                  std::uint32_t* isWritable);
OSStatus AudioFileSetProperty(AudioFileID file, AudioFilePropertyID property, std::uint32_t dataSize,
                              const void* data);
