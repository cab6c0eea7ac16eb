#include "services/ABAddressBook.h"
#include <fstream>
#include <system_error>
#include <filesystem>
#include "foundation/AppHome.h"
#include "foundation/Settings.h"
#include "services/VCardReader.h"

namespace {
// Larger files are not address books: reading them would only hold the screen up.
constexpr std::uintmax_t kLargestFile = 64 * 1024 * 1024;

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

std::string ABAddressBook::filePath() {
  const std::string configured = Settings::shared().string("contacts.file");
  return configured.empty() ? AppHome::path() + "/contacts.vcf" : configured;
}

std::shared_ptr<ABAddressBook> ABAddressBookCreate() {
  const std::string path = ABAddressBook::filePath();
  std::error_code error;
  auto book = std::shared_ptr<ABAddressBook>(new ABAddressBook);
  if (!std::filesystem::exists(path, error) && !error) return book;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kLargestFile) return nullptr;
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) return nullptr;
  if (isBlank(text)) return book;
  auto result = VCardReader::read(text);
  if (!result.isVCard) return nullptr;
  book->people_ = std::move(result.people);
  book->unreadable_ = book->people_.empty();
  return book;
}

std::optional<std::vector<ABPerson>> ABAddressBookCopyArrayOfAllPeople(const ABAddressBook& book) {
  if (book.hasUnreadableCards()) return std::nullopt;
  return book.people();
}
