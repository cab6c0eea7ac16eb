// The decibel table of the level meters: maps a level in dB to 0..1 by one multiplication and one
// lookup, on a curve that is the root of the linear amplitude, rescaled so that minDb maps to 0.
#pragma once
#include <cstddef>
#include <vector>

class MeterTable {
 public:
  // A table with minDb >= 0 has no entries and must not be read.
  MeterTable(float inMinDecibels, std::size_t inTableSize, float inRoot);

  // 0 below minDb, 1 at 0 dB and above.
  float ValueAt(float inDecibels) const;

 private:
  float minDb;
  float dbStep;      // minDb / (size - 1), negative
  float indexScale;  // 1 / dbStep
  std::vector<float> values;
};
