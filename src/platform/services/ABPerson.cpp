#include "services/ABPerson.h"
#include <glib.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include "foundation/Settings.h"

namespace {
// A key whose byte order is the locale's case-insensitive order of `name`.
std::string collationKey(const std::string& name) {
  std::unique_ptr<gchar, decltype(&g_free)> folded(g_utf8_casefold(name.data(), static_cast<gssize>(name.size())),
                                                   g_free);
  std::unique_ptr<gchar, decltype(&g_free)> key(g_utf8_collate_key(folded.get(), -1), g_free);
  return key.get();
}

struct SortKey {
  std::string primary, secondary;
};

SortKey sortKey(const ABPerson& person, ABPersonSortOrdering ordering) {
  const bool byLast = ordering == kABPersonSortByLastName;
  return {collationKey(byLast ? person.lastName : person.firstName),
          collationKey(byLast ? person.firstName : person.lastName)};
}

int compareKeys(const SortKey& a, const SortKey& b) {
  if (int c = a.primary.compare(b.primary)) return c;
  return a.secondary.compare(b.secondary);
}
}  // namespace

ABPersonSortOrdering ABPersonGetSortOrdering() {
  return Settings::shared().string("contacts.sortBy") == "last" ? kABPersonSortByLastName : kABPersonSortByFirstName;
}

void ABPersonSortPeopleByName(std::vector<ABPerson>& people, ABPersonSortOrdering ordering) {
  // The keys are made once per person, not once per comparison.
  std::vector<std::pair<SortKey, std::size_t>> keyed;
  keyed.reserve(people.size());
  for (std::size_t i = 0; i < people.size(); ++i) keyed.push_back({sortKey(people[i], ordering), i});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return compareKeys(a.first, b.first) < 0; });
  std::vector<ABPerson> sorted;
  sorted.reserve(people.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(people[entry.second]));
  people = std::move(sorted);
}
