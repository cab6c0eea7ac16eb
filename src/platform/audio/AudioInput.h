// The input that the audio session reports and the input queues record: chosen by the host at
// start-up. No source (the default) is a device without audio input.
#pragma once
#include <memory>
#include "audio/AudioInputSource.h"

class AudioInput {
 public:
  // Replaces the source; when input availability changes, the session's listeners hear of it.
  // Queues that are recording keep their capture until they stop.
  static void setSource(std::shared_ptr<AudioInputSource> source);
  static std::shared_ptr<AudioInputSource> source();
  static bool inputIsAvailable();
};
