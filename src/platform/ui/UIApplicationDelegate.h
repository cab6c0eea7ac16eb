// What the application tells the platform it wants to hear about its own life: launch, termination,
// low memory. The platform hands it the window of the main interface before launch ends.
#pragma once
#include <memory>

class UIApplication;
class UIWindow;

class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;

  virtual void applicationDidFinishLaunching(UIApplication& application) = 0;
  virtual void applicationWillTerminate(UIApplication& application) {}
  virtual void applicationDidReceiveMemoryWarning(UIApplication& application) {}

  // The main window, set by the platform before applicationDidFinishLaunching.
  virtual void setWindow(std::shared_ptr<UIWindow> window) {}
  virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
};
