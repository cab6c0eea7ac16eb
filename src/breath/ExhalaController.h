// The microphone controller: sets up the audio session for recording, owns the input recorder and
// the meter group, and starts and stops a recording for the breath screen. A route change (other
// than a category change) or the start of an interruption stops a running recording.
#pragma once
#include <memory>
#include <string>
#include "audio/CoreAudioTypes.h"

class AQLevelMeter;
class AQRecorder;

class ExhalaController {
 public:
  ExhalaController();
  ~ExhalaController();
  ExhalaController(const ExhalaController&) = delete;
  ExhalaController& operator=(const ExhalaController&) = delete;

  // Once, right after the holder is made: the recorder, the meter group and the audio session.
  void awakeFromNib();
  // A toggle: stops a running recording, else starts one and attaches the meter group.
  void recording();
  // Detaches the meter group and stops the recorder if it runs.
  void stopRecord();
  // The recording's format as text, "(1 ch. lpcm @ 44100 Hz)"; the name is not shown.
  void setFileDescriptionForFormat(const AudioStreamBasicDescription& format, const std::string& name);
  void playbackQueueStopped();

  AQRecorder* recorder() const { return recorder_.get(); }
  const std::shared_ptr<AQLevelMeter>& lvlMeter_in() const { return lvlMeter_in_; }
  const std::string& fileDescription() const { return fileDescription_; }
  bool playbackWasInterrupted = false;  // nothing sets it: an interruption's end restarts nothing

 private:
  std::shared_ptr<AQLevelMeter> lvlMeter_in_;
  std::unique_ptr<AQRecorder> recorder_;
  std::string fileDescription_;
};
