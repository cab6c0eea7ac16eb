// HTTP over libcurl: synchronous requests with explicit time-outs, and asynchronous ones that run on
// their own thread and call back on the main run loop. Only http and https URLs are fetched, and no
// reply body is taken past the caller's limit.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

class BackgroundWork;

class HttpClient {
 public:
  enum class Method { Get, Post };
  // Why no reply came.
  enum class Failure { None, CannotConnect, HostNotFound, TimedOut, Stopped, TooLarge, Redirected, Other };

  // The time-out of a request whose caller names none.
  static constexpr double kDefaultTimeout = 60;
  // The body limit of a request whose caller names none.
  static constexpr std::size_t kDefaultMaxBodyBytes = 1 << 20;
  // Hops a GET follows at the most.
  static constexpr long kMaxRedirects = 5;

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
    // A reply body longer than this many bytes fails the exchange (Failure::TooLarge): refused by its
    // Content-Length before it comes, else counted while it streams.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // A GET follows redirects to http(s) addresses, up to kMaxRedirects hops, within the same limits.
    // A POST never follows one (its body would not go along); nor does a GET told not to. A redirect
    // not followed is the exchange's failure (Failure::Redirected), with its status and Location.
    bool followRedirects = true;
  };

  struct Result {
    bool ok = false;    // the exchange completed and the status is 2xx
    long status = 0;    // the HTTP status; 0 when no reply came (transport error)
    std::string body;   // the reply's bytes, also for error statuses
    std::string error;  // what went wrong when !ok; empty otherwise
    // None whenever a reply came, whatever its status, but for a redirect not followed.
    Failure failure = Failure::None;
    std::string location;     // where a redirect not followed leads
    std::string contentType;  // the reply's Content-Type header
  };

  using Completion = std::function<void(const Result&)>;

  // Blocks the calling thread until the exchange completes or fails; when `work` is given, also until
  // its launch ends (the request is then abandoned). Under virtual time the work's wait follows the
  // rule of sendSynchronousRequest: a time-out that falls passes in the work's time.
  static Result send(const Request& request, BackgroundWork* work = nullptr);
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
  // Under virtual time the completion of a request whose time-out fell runs its whole time-out after
  // it was sent.
  static void sendAsync(Request request, Completion completion);

  // Percent-encodes `text` for a URL query or a form body: everything but A-Z a-z 0-9 - . _ ~.
  static std::string escape(const std::string& text);

 private:
  static Result exchange(const Request& request, const BackgroundWork* work);
  // Under a clock that moves only when told: the real wait cut to kVirtualWaitLimit, and `pass` told
  // the whole time-out when it falls.
  static Result sendInVirtualTime(Request request, const BackgroundWork* work, const std::function<void(double)>& pass);
};
