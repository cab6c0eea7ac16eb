#include "app/TellAFriend.h"
#include "foundation/CFURLPercentEscapes.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Settings.h"
#include "foundation/SharedAs.h"
#include "foundation/URLOpener.h"
#include "ui/UIAlertView.h"
#include "ui/UILabel.h"
#include "ui/UIScreen.h"

namespace {
const ClassRegistry<UIViewController>::Entry registration("TellAFriend", [] { return TellAFriend::init(); });

const char* const kSubject = "Great New iPhone Application";
const char* const kBodyText =
    "I found a great iPhone application called Kvorra that I wanted to let you know about.\n\n";

// A mailto link's address and fields keep only the unreserved characters and "@" as they are: any
// other, even one legal in a URL, could end the address or a field ("?", "&", "#", ","), or be taken
// as an escape ("%").
std::string escapedForMailto(const std::string& text) {
  return CFURLCreateStringByAddingPercentEscapes(text, "", "!*'();/?:&=+$,#");
}

void showError(const std::string& message) { UIAlertView::initWithTitle("Error", message, nullptr, "OK")->show(); }
}  // namespace

std::shared_ptr<TellAFriend> TellAFriend::init() {
  std::shared_ptr<TellAFriend> self(new TellAFriend());
  self->setTitle("Email A Friend");
  return self;
}

void TellAFriend::loadView() {
  setView(std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame()));
  addressBook = ABAddressBookCreate();
  if (!addressBook) {
    showError("Unable to access address book");
  } else if (auto people = ABAddressBookCopyArrayOfAllPeople(*addressBook)) {
    friends = std::move(*people);
    ABPersonSortPeopleByName(friends, ABPersonGetSortOrdering());
  } else {
    showError("Unable to access contacts");
  }
  contactTableView = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 460), UITableViewStyle::Plain);
  contactTableView->setAutoresizesSubviews(true);
  contactTableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  auto self = sharedAs<TellAFriend>(this);
  contactTableView->setDelegate(self);
  contactTableView->setDataSource(self);
  contactTableView->setBackgroundColor(UIColor::whiteColor());
  view()->addSubview(contactTableView);
}

std::shared_ptr<UITableViewCell> TellAFriend::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                             NSIndexPath indexPath) {
  const ABPerson& person = friends.at(static_cast<std::size_t>(indexPath.row));
  auto cell = std::make_shared<UITableViewCell>(CGRectMake(0, 0, 300, 44), "");
  cell->textLabel()->setText(person.firstName + " " + person.lastName);
  return cell;
}

std::string TellAFriend::mailLinkFor(const ABPerson& person) {
  const std::string address = person.emails.empty() ? "" : person.emails.front();
  const std::string body = std::string(kBodyText) + "<A HREF=\"" + Settings::shared().string("tellafriend.storeLink") +
                           "\">Click here to check it out!</A>";
  return "mailto:" + escapedForMailto(address) + "?subject=" + escapedForMailto(kSubject) +
         "&body=" + escapedForMailto(body);
}

void TellAFriend::tableViewDidSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
  const ABPerson& person = friends.at(static_cast<std::size_t>(indexPath.row));
  if (!URLOpener::open(mailLinkFor(person))) showError("Unable to start mail application");
}
