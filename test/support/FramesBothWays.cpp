#include "support/FramesBothWays.h"
#include <cstdlib>
#include "graphics/FrameBuffer.h"

namespace framesBothWays {
std::vector<std::vector<unsigned char>> play(int scale, bool whole, int frames, int every,
                                             const std::map<int, Step>& steps) {
  AppTester app;
  app.launch();
  std::vector<std::vector<unsigned char>> kept;
  for (int frame = 0; frame <= frames; ++frame) {
    if (const auto step = steps.find(frame); step != steps.end()) step->second(app);
    if (frame == frames) break;
    app.advance(1.0 / 60);
    const FrameBuffer& shown = app.session().compose(scale, whole);
    if (frame % every == 0) {
      kept.emplace_back(shown.data(), shown.data() + static_cast<std::size_t>(shown.stride()) * shown.pixelHeight());
    }
  }
  return kept;
}

::testing::AssertionResult match(int scale, int frames, int every, const std::map<int, Step>& steps) {
  const auto changed = play(scale, false, frames, every, steps);
  const auto whole = play(scale, true, frames, every, steps);
  for (std::size_t shot = 0; shot < whole.size() && shot < changed.size(); ++shot) {
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole[shot].size(); ++i) {
      const int difference = std::abs(int(changed[shot][i]) - int(whole[shot][i]));
      worst = std::max(worst, difference);
      differing += difference > 2;
    }
    if (differing > 0) {
      return ::testing::AssertionFailure() << "at " << scale << "x, frame " << shot * every << ": " << differing
                                           << " bytes differ, by up to " << worst;
    }
  }
  return ::testing::AssertionSuccess();
}
}  // namespace framesBothWays
