// The tell-a-friend screen: the people of the address book, sorted by name as the user sorts names;
// a tap on a person hands the mail application a message recommending the application to them.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "services/ABAddressBook.h"
#include "ui/UIViewController.h"

class TellAFriend : public UIViewController {
 public:
  static std::shared_ptr<TellAFriend> init();
  const char* className() const override { return "TellAFriend"; }

  void loadView() override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
    return orientation == UIInterfaceOrientation::Portrait;
  }

  // The row's text: first and last name with a blank between, a missing name left empty.
  std::string textForRow(int row) const;
  // The mail link recommending the application to the row's person.
  std::string mailLinkForRow(int row) const;
  void didSelectRow(int row);
  int numberOfRows() const { return static_cast<int>(friends.size()); }

 private:
  TellAFriend() = default;

  std::vector<ABPerson> friends;                // sorted; empty when the book or its people cannot be read
  std::shared_ptr<ABAddressBook> addressBook;  // null when it cannot be opened
};
