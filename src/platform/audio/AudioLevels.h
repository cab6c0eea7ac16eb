// Level metering: each channel's average (RMS) and peak power in dB of full scale, from the
// interleaved 16-bit samples of one chunk. Silence reads kSilenceDb.
#pragma once
#include <cstddef>
#include <cstdint>
#include "audio/CoreAudioTypes.h"

constexpr float kSilenceDb = -120;

// `levels` has room for `channels` records.
void measureAudioLevels(const std::int16_t* samples, std::size_t frames, std::uint32_t channels,
                        AudioQueueLevelMeterState* levels);
