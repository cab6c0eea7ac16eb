// The input that the audio session reports and the input queues record: chosen by the host at
// start-up. No source (the default) is a device without audio input.
#pragma once
#include <memory>
#include "audio/AudioInputSource.h"

class AudioInput {
 public:
  // Replaces the source; when input availability changes, the session's listeners hear of it, and
  // while a queue records also as a route change (the device went away or a new one appeared).
  // Queues that are recording keep their capture until they stop.
  static void setSource(std::shared_ptr<AudioInputSource> source);
  static std::shared_ptr<AudioInputSource> source();
  static bool inputIsAvailable();

  // The host: the capture device went away, or a new one appeared. Only a recording hears of it, as
  // a route change; otherwise nothing is posted.
  static void captureDeviceRemoved();
  static void captureDeviceAdded();

  // An input queue that starts recording holds the mark until it stops; it counts for the launch
  // in which it started.
  static std::shared_ptr<void> markRecording();
};
