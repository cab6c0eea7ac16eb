#include "AudioViews/AQLevelMeter.h"
#include <algorithm>
#include "AudioViews/GLLevelMeter.h"
#include "audio/CAXException.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"

namespace {
constexpr double kLevelFalloffPerSec = 0.8;
constexpr double kPeakFalloffPerSec = 0.7;
}  // namespace

std::shared_ptr<AQLevelMeter> AQLevelMeter::initWithFrame(const CGRect& frame) {
  return std::shared_ptr<AQLevelMeter>(new AQLevelMeter(frame));
}

AQLevelMeter::AQLevelMeter(const CGRect& frame)
    : UIView(frame), _chan_lvls(1), _meterTable(std::make_unique<MeterTable>(-80, 400, 2.0f)) {
  layoutSubLevelMeters();
}

void AQLevelMeter::startTimer() {
  stopTimer();
  auto self = sharedAs<AQLevelMeter>(this);
  _updateTimer = NSTimer::scheduledTimerWithTimeInterval(_refreshHz, true, [self](NSTimer&) { self->_refresh(); });
}

void AQLevelMeter::stopTimer() {
  if (auto timer = _updateTimer.lock()) timer->invalidate();
  _updateTimer.reset();
}

void AQLevelMeter::setAq(const AudioQueueRef& queue) {
  if (!_aq && queue) startTimer();
  if (_aq && !queue) _peakFalloffLastFire = RunLoop::main().now();
  _aq = queue;
  if (!queue) {
    for (const auto& bar : _subLevelMeters) bar->setNeedsDisplay();
    return;
  }
  try {
    const std::uint32_t on = 1;
    XThrowIfError(AudioQueueSetProperty(_aq, kAudioQueueProperty_EnableLevelMetering, &on, sizeof(on)),
                  "couldn't enable metering");
    AudioStreamBasicDescription format;
    std::uint32_t size = sizeof(format);
    XThrowIfError(AudioQueueGetProperty(_aq, kAudioQueueProperty_StreamDescription, &format, &size),
                  "couldn't get stream description");
    if (format.mChannelsPerFrame != _channelNumbers.size()) {
      setChannelNumbers(format.mChannelsPerFrame <= 1 ? std::vector<int>{0} : std::vector<int>{0, 1});
      _chan_lvls.resize(format.mChannelsPerFrame);
    }
  } catch (const CAXException& e) {
    e.print();
  }
}

void AQLevelMeter::_refresh() {
  if (_aq) {
    meterQueue();
  } else {
    decay();
  }
}

void AQLevelMeter::meterQueue() {
  bool success = false;
  // Never more than the buffer holds, even when the channel list was set from outside.
  const std::size_t records = std::min(_channelNumbers.size(), _chan_lvls.size());
  std::uint32_t size = static_cast<std::uint32_t>(sizeof(AudioQueueLevelMeterState) * records);
  // The status is read as a 16-bit value, as the queue's level request has always been checked.
  const auto status = static_cast<std::int16_t>(
      AudioQueueGetProperty(_aq, kAudioQueueProperty_CurrentLevelMeterDB, _chan_lvls.data(), &size));
  if (status == 0) {
    for (std::size_t i = 0; i < _channelNumbers.size(); ++i) {
      const int channel = _channelNumbers[i];
      if (channel < 0 || static_cast<std::size_t>(channel) >= _channelNumbers.size() || channel > 127) break;
      if (static_cast<std::size_t>(channel) >= _chan_lvls.size()) continue;
      const auto& bar = _subLevelMeters[static_cast<std::size_t>(channel)];
      bar->setLevel(_meterTable->ValueAt(_chan_lvls[channel].mAveragePower));
      bar->setPeakLevel(_showsPeaks ? _meterTable->ValueAt(_chan_lvls[channel].mPeakPower) : 0);
      bar->setNeedsDisplay();
      success = true;
    }
  }
  if (success) return;
  for (const auto& bar : _subLevelMeters) {
    bar->setLevel(0);
    bar->setNeedsDisplay();
  }
}

void AQLevelMeter::decay() {
  const double now = RunLoop::main().now();
  const double elapsed = now - _peakFalloffLastFire;
  float highest = -1;
  for (const auto& bar : _subLevelMeters) {
    const float level = std::max(0.0f, static_cast<float>(bar->level() - kLevelFalloffPerSec * elapsed));
    bar->setLevel(level);
    float last = level;
    if (_showsPeaks) {
      // Through the shared peak: with two bars it falls twice per tick.
      last = std::max(0.0f, static_cast<float>(bar->peakLevel() - kPeakFalloffPerSec * elapsed));
      bar->setPeakLevel(last);
    }
    highest = std::max(highest, last);
    bar->setNeedsDisplay();
  }
  if (highest <= 0) stopTimer();
  _peakFalloffLastFire = now;
}

void AQLevelMeter::layoutSubLevelMeters() {
  for (const auto& bar : _subLevelMeters) bar->removeFromSuperview();
  _subLevelMeters.clear();

  CGRect total = CGRectMake(0, 0, frame().size.width, frame().size.height);
  if (_vertical) {
    total.size.width += 2;
  } else {
    total.size.height += 2;
  }
  const std::size_t n = _channelNumbers.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(n);
    const CGRect barFrame =
        _vertical ? CGRectMake(share * total.size.width, 0, static_cast<CGFloat>(total.size.width * (1.0 / n) - 2),
                               total.size.height)
                  : CGRectMake(0, share * total.size.height, total.size.width,
                               static_cast<CGFloat>(total.size.height * (1.0 / n) - 2));
    std::shared_ptr<LevelMeter> bar;
    if (_useGL) {
      bar = std::make_shared<GLLevelMeter>(barFrame);
    } else {
      bar = std::make_shared<LevelMeter>(barFrame);
    }
    bar->setNumLights(30);
    bar->setVertical(_vertical);
    bar->setBgColor(_bgColor);
    bar->setBorderColor(_borderColor);
    _subLevelMeters.push_back(bar);
    addSubview(bar);
  }
}

void AQLevelMeter::setRefreshHz(float seconds) {
  _refreshHz = seconds;
  if (!_updateTimer.expired()) startTimer();
}

void AQLevelMeter::setChannelNumbers(std::vector<int> channels) {
  _channelNumbers = std::move(channels);
  layoutSubLevelMeters();
}

void AQLevelMeter::setUseGL(bool useGL) {
  _useGL = useGL;
  layoutSubLevelMeters();
}

void AQLevelMeter::setBackgroundColor(std::optional<UIColor> color) {
  _bgColor = color;
  for (const auto& bar : _subLevelMeters) bar->setBgColor(color);
}

void AQLevelMeter::setBorderColor(std::optional<UIColor> color) {
  _borderColor = color;
  for (const auto& bar : _subLevelMeters) bar->setBorderColor(color);
}
