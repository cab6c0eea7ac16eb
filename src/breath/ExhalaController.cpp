#include "breath/ExhalaController.h"
#include "AudioViews/AQLevelMeter.h"
#include "audio/AudioSession.h"
#include "audio/OSTypeToStr.h"
#include "breath/AQRecorder.h"
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/StringFormat.h"

namespace {
// Input-availability changes are heard too, but only a record button would care, and there is none.
void propListener(void* inClientData, AudioSessionPropertyID inID, std::uint32_t, const void* inData) {
  if (inID != kAudioSessionProperty_AudioRouteChange) return;
  auto* controller = static_cast<ExhalaController*>(inClientData);
  const auto* routeDictionary = static_cast<const PropertyList*>(inData);
  const PropertyList* reasonValue = routeDictionary->objectForKey(kAudioSession_AudioRouteChangeKey_Reason);
  const std::int32_t reason = reasonValue ? static_cast<std::int32_t>(reasonValue->integerValue()) : 0;
  if (reason == kAudioSessionRouteChangeReason_CategoryChange) return;
  if (controller->recorder()->isRunning) controller->stopRecord();
}

void interruptionListener(void* inClientData, std::uint32_t inInterruption) {
  auto* controller = static_cast<ExhalaController*>(inClientData);
  if (inInterruption == kAudioSessionBeginInterruption) {
    if (controller->recorder()->isRunning) controller->stopRecord();
  } else if (inInterruption == kAudioSessionEndInterruption && controller->playbackWasInterrupted) {
    NSNotificationCenter::defaultCenter().postNotificationName("playbackQueueResumed");
    controller->playbackWasInterrupted = false;
  }
}
}  // namespace

ExhalaController::ExhalaController() = default;

ExhalaController::~ExhalaController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void ExhalaController::awakeFromNib() {
  recorder_ = std::make_unique<AQRecorder>();
  lvlMeter_in_ = AQLevelMeter::initWithFrame(CGRectMake(0, 0, 0, 0));

  OSStatus error = AudioSessionInitialize(interruptionListener, this);
  if (error) {
    NSLog("ERROR INITIALIZING AUDIO SESSION! %d\n", static_cast<int>(error));
  } else {
    const std::uint32_t category = kAudioSessionCategory_PlayAndRecord;
    error = AudioSessionSetProperty(kAudioSessionProperty_AudioCategory, sizeof(category), &category);
    if (error) NSLog("couldn't set audio category!");

    error = AudioSessionAddPropertyListener(kAudioSessionProperty_AudioRouteChange, propListener, this);
    if (error) NSLog("ERROR ADDING AUDIO SESSION PROP LISTENER! %d\n", static_cast<int>(error));

    std::uint32_t inputAvailable = 0;
    std::uint32_t size = sizeof(inputAvailable);
    error = AudioSessionGetProperty(kAudioSessionProperty_AudioInputAvailable, &size, &inputAvailable);
    if (error) NSLog("ERROR GETTING INPUT AVAILABILITY! %d\n", static_cast<int>(error));

    error = AudioSessionAddPropertyListener(kAudioSessionProperty_AudioInputAvailable, propListener, this);
    if (error) NSLog("ERROR ADDING AUDIO SESSION PROP LISTENER! %d\n", static_cast<int>(error));

    error = AudioSessionSetActive(true);
    if (error) NSLog("AudioSessionSetActive (true) failed");
  }

  auto& center = NSNotificationCenter::defaultCenter();
  center.addObserver(this, "playbackQueueStopped", [this](const std::string&) { playbackQueueStopped(); });
  // A resumed playback would only relabel the play button, which this screen has not.
  center.addObserver(this, "playbackQueueResumed", [](const std::string&) {});
  playbackWasInterrupted = false;
}

void ExhalaController::recording() {
  if (recorder_->isRunning) {
    stopRecord();
    return;
  }
  recorder_->StartRecord("recordedFile.caf");
  setFileDescriptionForFormat(recorder_->recordFormat, "Recorded File");
  // Attached even when the start failed: the meter then reads 0.
  lvlMeter_in_->setAq(recorder_->queue);
}

void ExhalaController::stopRecord() {
  lvlMeter_in_->setAq(nullptr);
  // A recording that a route change or an interruption stopped is not stopped twice.
  if (recorder_->isRunning) recorder_->StopRecord();
}

void ExhalaController::setFileDescriptionForFormat(const AudioStreamBasicDescription& format, const std::string&) {
  fileDescription_ = stringWithFormat("(%d ch. %s @ %g Hz)", static_cast<int>(format.mChannelsPerFrame),
                                      OSTypeToStr(format.mFormatID).c_str(), format.mSampleRate);
}

void ExhalaController::playbackQueueStopped() { lvlMeter_in_->setAq(nullptr); }
