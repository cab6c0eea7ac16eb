#include "scores/HighScoreRecord.h"
#include "foundation/NSKeyedArchiver.h"
#include "foundation/NSKeyedUnarchiver.h"

std::shared_ptr<HighScoreRecord> HighScoreRecord::initWithScore(std::optional<std::string> name,
                                                                std::optional<int> totalScore) {
  auto record = std::make_shared<HighScoreRecord>();
  record->setName(std::move(name));
  record->setTotalScore(totalScore);
  record->setDateRecorded(NSDate::date());
  return record;
}

std::shared_ptr<HighScoreRecord> HighScoreRecord::copy() const {
  auto record = std::make_shared<HighScoreRecord>();
  record->setName(name_);
  record->setTotalScore(totalScore_);
  record->setDateRecorded(dateRecorded_);
  return record;
}

NSComparisonResult HighScoreRecord::compare(int number) const {
  const int total = totalScore_.value_or(0);
  return total < number ? NSOrderedAscending : total > number ? NSOrderedDescending : NSOrderedSame;
}

void HighScoreRecord::encodeWithCoder(NSKeyedArchiver& coder) const {
  coder.encodeObjectForKey(name_ ? std::optional<PropertyList>(*name_) : std::nullopt, "Name");
  coder.encodeObjectForKey(totalScore_ ? std::optional<PropertyList>(*totalScore_) : std::nullopt, "TotalScore");
  coder.encodeObjectForKey(dateRecorded_ ? std::optional<PropertyList>(*dateRecorded_) : std::nullopt,
                           "DateRecorded");
}

void HighScoreRecord::initWithCoder(NSKeyedUnarchiver& coder) {
  const auto decodedName = coder.decodeObjectForKey("Name");
  setName(decodedName && decodedName->string() ? std::optional(*decodedName->string()) : std::nullopt);
  // Totals were stored as integers or as reals; either reads as the signed 32-bit integer it holds.
  const auto total = coder.decodeObjectForKey("TotalScore");
  if (total && (total->type() == PropertyList::Type::Integer || total->type() == PropertyList::Type::Real)) {
    setTotalScore(total->intValue());
  } else {
    setTotalScore(std::nullopt);
  }
  const auto date = coder.decodeObjectForKey("DateRecorded");
  setDateRecorded(date ? date->date() : std::nullopt);
}
