// One entry of the local top ten: the player name a score was submitted under, the combined score and
// when it was recorded. Archived under its class name with the keys "Name", "TotalScore" and
// "DateRecorded".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include "foundation/NSCoding.h"
#include "foundation/NSComparisonResult.h"
#include "foundation/NSDate.h"

class HighScoreRecord : public NSCoding {
 public:
  HighScoreRecord() = default;  // all three fields empty, as the archive's decoder starts them
  // The first argument is the player name; the date is now.
  static std::shared_ptr<HighScoreRecord> initWithScore(std::optional<std::string> name,
                                                        std::optional<int> totalScore);

  void setName(std::optional<std::string> value) { name_ = std::move(value); }
  const std::optional<std::string>& name() const { return name_; }
  void setTotalScore(std::optional<int> value) { totalScore_ = value; }
  const std::optional<int>& totalScore() const { return totalScore_; }
  void setDateRecorded(std::optional<NSDate> value) { dateRecorded_ = value; }
  const std::optional<NSDate>& dateRecorded() const { return dateRecorded_; }

  std::shared_ptr<HighScoreRecord> copy() const;
  // This record's total against `number`, as numbers compare (an empty total counts as 0).
  NSComparisonResult compare(int number) const;

  std::string className() const override { return "HighScoreRecord"; }
  void encodeWithCoder(NSKeyedArchiver& coder) const override;
  void initWithCoder(NSKeyedUnarchiver& coder) override;

 private:
  std::optional<std::string> name_;
  std::optional<int> totalScore_;
  std::optional<NSDate> dateRecorded_;
};
