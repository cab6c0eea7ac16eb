// The shared audio session object, asked whether the device has audio input.
#pragma once

class AVAudioSession {
 public:
  static AVAudioSession& sharedInstance();
  bool inputIsAvailable() const;
};
