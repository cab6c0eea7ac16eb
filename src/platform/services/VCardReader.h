// Reads people from the text of a vCard file (versions 2.1, 3.0 and 4.0): folded lines, quoted-printable
// values, character sets, N, FN and EMAIL, in UTF-8 or UTF-16 files with any line ending. Cards without
// their END line are left out, and so are the cards nested in an AGENT property.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "services/ABPerson.h"

class VCardReader {
 public:
  struct Result {
    bool isVCard = false;  // the text holds at least one BEGIN:VCARD line
    std::vector<ABPerson> people;
  };

  static Result read(std::string_view fileText);
};
