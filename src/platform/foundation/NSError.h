// An error with its domain, code and the text shown to the user.
#pragma once
#include <string>

// The URL-loading errors' codes in NSURLErrorDomain.
enum NSURLErrorCode {
  NSURLErrorUnknown = -1,
  NSURLErrorCancelled = -999,
  NSURLErrorTimedOut = -1001,
  NSURLErrorUnsupportedURL = -1002,
  NSURLErrorCannotFindHost = -1003,
  NSURLErrorCannotConnectToHost = -1004,
  NSURLErrorNetworkConnectionLost = -1005,
  NSURLErrorHTTPTooManyRedirects = -1007,
  NSURLErrorNotConnectedToInternet = -1009,
  NSURLErrorCannotParseResponse = -1017,
  NSURLErrorDataLengthExceedsMaximum = -1103,
};

struct NSError {
  std::string domain;
  int code = 0;
  std::string localizedDescription;

  // The URL-loading error with `code` and the phone's description of it.
  static NSError URLError(NSURLErrorCode code);
};
