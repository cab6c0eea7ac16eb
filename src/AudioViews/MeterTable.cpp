#include "AudioViews/MeterTable.h"
#include <cmath>

namespace {
double DbToAmp(double inDb) { return std::pow(10.0, 0.05 * inDb); }
}  // namespace

MeterTable::MeterTable(float inMinDecibels, std::size_t inTableSize, float inRoot)
    : minDb(inMinDecibels),
      dbStep(inMinDecibels / static_cast<float>(inTableSize - 1)),
      indexScale(static_cast<float>(1.0 / dbStep)) {
  if (inMinDecibels >= 0) return;
  values.resize(inTableSize);
  const double minAmp = DbToAmp(inMinDecibels);
  const double ampRange = 1.0 / (1.0 - minAmp);
  const double rroot = 1.0 / inRoot;
  for (std::size_t i = 0; i < inTableSize; ++i) {
    const float decibels = static_cast<float>(i) * dbStep;
    const double amp = DbToAmp(decibels);
    const double adjAmp = (amp - minAmp) * ampRange;
    values[i] = static_cast<float>(std::pow(adjAmp, rroot));
  }
}

float MeterTable::ValueAt(float inDecibels) const {
  if (inDecibels < minDb) return 0.0f;
  if (inDecibels >= 0.0f) return 1.0f;
  const int index = static_cast<int>(inDecibels * indexScale);
  return values[index];
}
