// The tell-a-friend screen: the people of the address book, sorted by name as the user sorts names;
// a tap on a person hands the mail application a message recommending the application to them.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "services/ABAddressBook.h"
#include "ui/UITableView.h"
#include "ui/UIViewController.h"

class TellAFriend : public UIViewController, public UITableViewDelegate, public UITableViewDataSource {
 public:
  static std::shared_ptr<TellAFriend> init();
  const char* className() const override { return "TellAFriend"; }

  void loadView() override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
    return orientation == UIInterfaceOrientation::Portrait;
  }

  int numberOfSectionsInTableView(UITableView& tableView) override { return 1; }
  int tableViewNumberOfRowsInSection(UITableView& tableView, int section) override {
    return static_cast<int>(friends.size());
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                 NSIndexPath indexPath) override;
  std::optional<UITableViewCellAccessoryType> tableViewAccessoryTypeForRowWithIndexPath(
      UITableView& tableView, NSIndexPath indexPath) override {
    return UITableViewCellAccessoryType::DisclosureIndicator;
  }
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

 private:
  TellAFriend() = default;
  // The mail link recommending the application to the person.
  static std::string mailLinkFor(const ABPerson& person);

  std::vector<ABPerson> friends;                // sorted; empty when the book or its people cannot be read
  std::shared_ptr<ABAddressBook> addressBook;  // null when it cannot be opened
  std::shared_ptr<UITableView> contactTableView;
};
