#include "foundation/NSError.h"

NSError NSError::URLError(NSURLErrorCode code) {
  const char* description = "An unknown error occurred.";
  switch (code) {
    case NSURLErrorCancelled: description = "cancelled"; break;
    case NSURLErrorTimedOut: description = "The request timed out."; break;
    case NSURLErrorUnsupportedURL: description = "unsupported URL"; break;
    case NSURLErrorCannotFindHost: description = "A server with the specified hostname could not be found."; break;
    case NSURLErrorCannotConnectToHost: description = "Could not connect to the server."; break;
    case NSURLErrorNetworkConnectionLost: description = "The network connection was lost."; break;
    case NSURLErrorHTTPTooManyRedirects: description = "too many HTTP redirects"; break;
    case NSURLErrorNotConnectedToInternet: description = "The Internet connection appears to be offline."; break;
    case NSURLErrorCannotParseResponse: description = "cannot parse response"; break;
    case NSURLErrorDataLengthExceedsMaximum: description = "resource exceeds maximum size"; break;
    case NSURLErrorUnknown: break;
  }
  return {"NSURLErrorDomain", code, description};
}
