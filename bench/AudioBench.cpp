// One second of 44.1 kHz mono microphone input: metering it in the queue's chunks, writing it to the
// CAF file, and the whole recorder path (queue thread, metering, file) in virtual time.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>
#include "audio/AudioFile.h"
#include "audio/AudioInput.h"
#include "audio/AudioLevels.h"
#include "audio/AudioSession.h"
#include "audio/SyntheticAudioSource.h"
#include "breath/AQRecorder.h"
#include "foundation/AppHome.h"
#include "foundation/LaunchContext.h"
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "support/TempDir.h"

namespace {
constexpr double kRate = 44100;
const AudioStreamBasicDescription kMono = {
    kRate, kAudioFormatLinearPCM, kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked, 2, 1, 2, 1,
    16, 0};

std::vector<std::int16_t> oneSecondOfTone() {
  auto source = SyntheticAudioSource::make(kRate, 1);
  source->setLevel(-6);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate));
  source->startCapture(kRate, 1)->read(samples.data(), samples.size());
  return samples;
}

// As the queue meters: one chunk at a time (1024 frames, 23 ms), a level after each.
void BM_MeterOneSecondMono44kInChunks(benchmark::State& state) {
  const auto samples = oneSecondOfTone();
  const std::size_t chunk = AudioInputSource::madeUpChunkFrames(kRate);
  AudioQueueLevelMeterState level;
  for (auto _ : state) {
    for (std::size_t start = 0; start < samples.size(); start += chunk) {
      measureAudioLevels(samples.data() + start, std::min(chunk, samples.size() - start), 1, &level);
      benchmark::DoNotOptimize(level);
    }
  }
  state.counters["chunks"] = static_cast<double>((samples.size() + chunk - 1) / chunk);
}
BENCHMARK(BM_MeterOneSecondMono44kInChunks)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_WriteOneSecondMono44k(benchmark::State& state) {
  const auto samples = oneSecondOfTone();
  TempDir dir;
  AudioFileID file = nullptr;
  if (AudioFileCreateWithURL(dir.file("bench.caf"), kAudioFileCAFType, &kMono, kAudioFileFlags_EraseFile, &file)) {
    state.SkipWithError("cannot create the file");
    return;
  }
  for (auto _ : state) {
    std::uint32_t packets = static_cast<std::uint32_t>(samples.size());
    AudioFileWritePackets(file, false, packets * 2, nullptr, 0, &packets, samples.data());
  }
  AudioFileClose(file);
}
BENCHMARK(BM_WriteOneSecondMono44k)->Unit(benchmark::kMicrosecond);

void BM_RecordOneSecondMono44k(benchmark::State& state) {
  TempDir home;
  LaunchContext::begin();
  AppHome::setUp(home.path());
  RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  AudioSessionInitialize(nullptr, nullptr);
  auto source = SyntheticAudioSource::make(kRate, 1);
  source->setLevel(-6);
  AudioInput::setSource(source);
  const std::uint32_t on = 1;
  AQRecorder recorder;
  for (auto _ : state) {
    recorder.StartRecord("recordedFile.caf");
    AudioQueueSetProperty(recorder.queue, kAudioQueueProperty_EnableLevelMetering, &on, sizeof(on));
    RunLoop::main().advance(1.0);
    recorder.StopRecord();
  }
  AudioInput::setSource(nullptr);
}
BENCHMARK(BM_RecordOneSecondMono44k)->Unit(benchmark::kMicrosecond);
}  // namespace
