#include "audio/AVAudioSession.h"
#include "audio/AudioInput.h"

AVAudioSession& AVAudioSession::sharedInstance() {
  static AVAudioSession session;
  return session;
}

bool AVAudioSession::inputIsAvailable() const { return AudioInput::inputIsAvailable(); }
