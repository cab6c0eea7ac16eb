// HTTP over libcurl: synchronous requests with explicit time-outs, and asynchronous ones that run on
// their own thread and call back on the main run loop. Only http and https URLs are fetched.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

class BackgroundWork;

class HttpClient {
 public:
  enum class Method { Get, Post };
  // Why no reply came.
  enum class Failure { None, CannotConnect, HostNotFound, TimedOut, Stopped, TooLarge, Other };

  // The time-out of a request whose caller names none.
  static constexpr double kDefaultTimeout = 60;

  struct Request {
    Method method = Method::Get;
    std::string url;
    std::string body;         // POST only
    std::string contentType;  // POST only; none when empty
    // Seconds, for connecting and again for the whole exchange; <= 0 means the default.
    double timeout = kDefaultTimeout;
    std::string user;  // HTTP Basic authentication when not empty
    std::string password;
    // Asked from the transfer's thread while it runs; true gives the transfer up (Failure::Stopped).
    std::function<bool()> shouldStop;
    // A reply body longer than this many bytes fails the exchange (Failure::TooLarge); 0: no limit.
    std::size_t maxBodyBytes = 0;
    // False: a redirect is the reply, its target in Result::location.
    bool followRedirects = true;
  };

  struct Result {
    bool ok = false;    // the exchange completed and the status is 2xx
    long status = 0;    // the HTTP status; 0 when no reply came (transport error)
    std::string body;   // the reply's bytes, also for error statuses
    std::string error;  // what went wrong when !ok; empty otherwise
    Failure failure = Failure::None;  // None whenever a reply came, whatever its status
    std::string contentType;  // the reply's Content-Type header
    std::string location;     // a redirect's absolute target, when not followed
  };

  using Completion = std::function<void(const Result&)>;

  // Blocks the calling thread until the exchange completes or fails; when `work` is given, also until
  // its launch ends (the request is then abandoned).
  static Result send(const Request& request, const BackgroundWork* work = nullptr);
  static Result get(const std::string& url, double timeout);
  static Result post(const std::string& url, const std::string& body, const std::string& contentType,
                     double timeout);

  // The phone's synchronous request on the main thread: the main run loop waits for it. Under a clock
  // that moves only when told (tests, the script host) the real wait is cut to kVirtualWaitLimit, and
  // a time-out moves the clock on by the request's whole time-out, so the exchange ends at the same
  // virtual moment in every run and in bounded real time.
  static Result sendSynchronousRequest(Request request);
  static constexpr double kVirtualWaitLimit = 2;

  // Returns at once; `completion` runs on the main run loop of the launch that sent it (never when that
  // launch has ended). The run loop counts the request as background work while it is in flight.
  static void sendAsync(Request request, Completion completion);

  // Percent-encodes `text` for a URL query or a form body: everything but A-Z a-z 0-9 - . _ ~.
  static std::string escape(const std::string& text);
};
