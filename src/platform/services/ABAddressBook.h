// The address book: the people of the user's vCard file, named by the settings key contacts.file
// (default contacts.vcf in the application's home, $XDG_DATA_HOME/kvorra). No file is an empty book.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "services/ABPerson.h"

class ABAddressBook {
 public:
  // The file the book is read from.
  static std::string filePath();

  const std::vector<ABPerson>& people() const { return people_; }
  bool hasUnreadableCards() const { return unreadable_; }

 private:
  friend std::shared_ptr<ABAddressBook> ABAddressBookCreate();
  std::vector<ABPerson> people_;
  bool unreadable_ = false;  // the file holds cards, none of them readable
};

// The book read now; null when the file exists but cannot be read or is not a vCard file.
std::shared_ptr<ABAddressBook> ABAddressBookCreate();
// All its people in the file's order; nothing when the file has cards but none could be read.
std::optional<std::vector<ABPerson>> ABAddressBookCopyArrayOfAllPeople(const ABAddressBook& book);
