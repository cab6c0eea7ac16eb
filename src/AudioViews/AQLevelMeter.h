// The meter group: while an input queue is attached it reads each channel's average and peak power
// thirty times a second, maps them through the decibel table and hands them to one bar per channel
// (each peak goes into _peakLevel). Once detached it lets the levels and peaks fall to 0 and stops.
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "AudioViews/LevelMeter.h"
#include "AudioViews/MeterTable.h"
#include "audio/AudioQueue.h"
#include "ui/UIView.h"

class NSTimer;

class AQLevelMeter : public UIView {
 public:
  static std::shared_ptr<AQLevelMeter> initWithFrame(const CGRect& frame);
  const char* className() const override { return "AQLevelMeter"; }

  const AudioQueueRef& aq() const { return _aq; }
  // Attaches a queue (metering it from now on) or, with null, detaches it and lets the bars decay.
  void setAq(const AudioQueueRef& queue);
  void _refresh();

  float refreshHz() const { return _refreshHz; }  // the refresh interval in seconds
  void setRefreshHz(float seconds);
  const std::vector<int>& channelNumbers() const { return _channelNumbers; }
  void setChannelNumbers(std::vector<int> channels);
  bool useGL() const { return _useGL; }
  void setUseGL(bool useGL);
  bool vertical() const { return _vertical; }
  void setVertical(bool vertical) { _vertical = vertical; }  // the bars are not laid out again
  bool showsPeaks() const { return _showsPeaks; }
  void setShowsPeaks(bool showsPeaks) { _showsPeaks = showsPeaks; }
  // Passed to every bar; the group's own background stays as it is.
  void setBackgroundColor(std::optional<UIColor> color);
  void setBorderColor(std::optional<UIColor> color);

  const std::vector<std::shared_ptr<LevelMeter>>& subLevelMeters() const { return _subLevelMeters; }
  bool isRefreshing() const { return !_updateTimer.expired(); }

 private:
  explicit AQLevelMeter(const CGRect& frame);
  void layoutSubLevelMeters();
  void startTimer();
  void stopTimer();
  void meterQueue();
  void decay();

  AudioQueueRef _aq;  // not owned: the recorder's queue
  std::vector<AudioQueueLevelMeterState> _chan_lvls;
  std::vector<int> _channelNumbers{0};
  std::vector<std::shared_ptr<LevelMeter>> _subLevelMeters;
  std::unique_ptr<MeterTable> _meterTable;
  std::weak_ptr<NSTimer> _updateTimer;  // the run loop holds it
  float _refreshHz = 1.0f / 30;
  bool _showsPeaks = true;
  bool _vertical = false;  // bars side by side, else stacked
  bool _useGL = true;      // bars are GLLevelMeter, else LevelMeter
  std::optional<UIColor> _bgColor;
  std::optional<UIColor> _borderColor;
  double _peakFalloffLastFire = 0;
};
