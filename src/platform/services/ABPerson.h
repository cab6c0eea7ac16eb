// One person of the address book: the names and e-mail addresses the application reads.
#pragma once
#include <string>
#include <vector>

// How the user sorts names (the settings key contacts.sortBy: "first" or "last").
enum ABPersonSortOrdering { kABPersonSortByFirstName = 0, kABPersonSortByLastName = 1 };

struct ABPerson {
  std::string firstName;  // empty when the card has none
  std::string lastName;
  std::vector<std::string> emails;  // in the card's order; the first is index 0
};

ABPersonSortOrdering ABPersonGetSortOrdering();
// Sorts people by name as the phone compares them: locale-aware and case-insensitive, by the
// ordering's name first and the other name on a tie; equal names keep their order.
void ABPersonSortPeopleByName(std::vector<ABPerson>& people, ABPersonSortOrdering ordering);
