#include "audio/AVAudioSession.h"
#include "foundation/LaunchContext.h"
#include "audio/AudioInput.h"

AVAudioSession& AVAudioSession::sharedInstance() { return LaunchContext::current().part<AVAudioSession>(); }

bool AVAudioSession::inputIsAvailable() const { return AudioInput::inputIsAvailable(); }
