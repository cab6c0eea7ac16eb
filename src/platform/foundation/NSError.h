// A failure handed to a delegate: which service failed, a code and a text for people.
#pragma once
#include <string>

struct NSError {
  std::string domain;
  int code = 0;
  std::string localizedDescription;
};
