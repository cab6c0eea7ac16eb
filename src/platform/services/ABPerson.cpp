#include "services/ABPerson.h"
#include <glib.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include "foundation/LaunchContext.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"

namespace {
// Whether this launch has said that contacts.sortBy holds neither name.
struct UnknownSortOrderSaid {
  bool said = false;
};

// A key whose byte order is the locale's case-insensitive order of `name`.
std::string collationKey(const std::string& name) {
  std::unique_ptr<gchar, decltype(&g_free)> folded(g_utf8_casefold(name.data(), static_cast<gssize>(name.size())),
                                                   g_free);
  std::unique_ptr<gchar, decltype(&g_free)> key(g_utf8_collate_key(folded.get(), -1), g_free);
  return key.get();
}

const std::string& primaryName(const ABPerson& person, ABPersonSortOrdering ordering) {
  return ordering == kABPersonSortByLastName ? person.lastName : person.firstName;
}

const std::string& secondaryName(const ABPerson& person, ABPersonSortOrdering ordering) {
  return ordering == kABPersonSortByLastName ? person.firstName : person.lastName;
}
}  // namespace

ABPersonSortOrdering ABPersonGetSortOrdering() {
  const std::string sortBy = Settings::shared().string("contacts.sortBy");
  const bool known = sortBy.empty() || sortBy == "first" || sortBy == "last";
  if (!known && !std::exchange(LaunchContext::current().part<UnknownSortOrderSaid>().said, true)) {
    NSLog("contacts.sortBy \"%s\" is not \"first\" or \"last\": sorting by first name", sortBy.c_str());
  }
  return sortBy == "last" ? kABPersonSortByLastName : kABPersonSortByFirstName;
}

void ABPersonSortPeopleByName(std::vector<ABPerson>& people, ABPersonSortOrdering ordering) {
  // The keys of the names that sort first are made once per person; the other name only on a tie.
  std::vector<std::pair<std::string, std::size_t>> keyed;
  keyed.reserve(people.size());
  for (std::size_t i = 0; i < people.size(); ++i) keyed.push_back({collationKey(primaryName(people[i], ordering)), i});
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (int c = a.first.compare(b.first)) return c < 0;
    return collationKey(secondaryName(people[a.second], ordering)) <
           collationKey(secondaryName(people[b.second], ordering));
  });
  std::vector<ABPerson> sorted;
  sorted.reserve(people.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(people[entry.second]));
  people = std::move(sorted);
}
