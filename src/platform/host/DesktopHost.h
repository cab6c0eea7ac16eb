// The desktop window: shows the phone's screen at scale 1 or 2, turns the left mouse button into one
// finger, the arrow keys into tilt and closing the window into the phone's termination.
#pragma once
#include "host/AppSession.h"

struct SDL_AudioDeviceEvent;

class DesktopHost {
 public:
  explicit DesktopHost(AppSession& session) : session_(session) {}
  // Runs until the window is closed; returns the exit status.
  int run();

 private:
  void updateTilt();
  // A capture device that went away or appeared is a route change for a recording.
  void audioDeviceChanged(const SDL_AudioDeviceEvent& event);

  AppSession& session_;
  bool mouseDown_ = false;
};
