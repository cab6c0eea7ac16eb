#include "net/HttpClient.h"
#include <curl/curl.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include "foundation/BackgroundJob.h"
#include "foundation/RunLoop.h"

namespace {
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  std::string* body;
  std::size_t limit;
  bool overflowed = false;
  bool outOfMemory = false;
};

// Returning less than it was given makes curl fail the transfer. Nothing may be thrown through curl.
size_t appendBody(char* data, size_t size, size_t count, void* target) noexcept {
  auto* sink = static_cast<BodySink*>(target);
  if (sink->body->size() + size * count > sink->limit) {
    sink->overflowed = true;
    return 0;
  }
  try {
    sink->body->append(data, size * count);
  } catch (...) {
    sink->outOfMemory = true;
    return 0;
  }
  return size * count;
}

// What the progress callback looks at.
struct Watch {
  const HttpClient::Request* request;
  const BackgroundWork* work;
};

// Aborts the transfer once the launch that wanted it has ended or its caller gives it up.
int abandonWhenCancelled(void* watch, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* w = static_cast<const Watch*>(watch);
  const bool launchEnded = w->work && w->work->cancelled();
  return launchEnded || (w->request->shouldStop && w->request->shouldStop()) ? 1 : 0;
}

HttpClient::Failure failureOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT: return HttpClient::Failure::CannotConnect;
    case CURLE_COULDNT_RESOLVE_HOST: return HttpClient::Failure::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT: return HttpClient::Failure::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK: return HttpClient::Failure::Stopped;
    default: return HttpClient::Failure::Other;
  }
}

// The same words whatever real time the wait took, so that a run under virtual time logs the same.
std::string timedOutAfter(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "no answer within %g s", seconds);
  return text;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
}  // namespace

HttpClient::Result HttpClient::exchange(const Request& request, const BackgroundWork* work) {
  initCurlOnce();
  Result result;
  char errorText[CURL_ERROR_SIZE] = "";  // outlives the handle that writes into it
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = "cannot create a request";
    return result;
  }
  CURL* h = curl.get();
  const long timeoutMs = static_cast<long>((request.timeout > 0 ? request.timeout : kDefaultTimeout) * 1000);
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  const bool follows = request.followRedirects && request.method == Method::Get;
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
  BodySink sink{&result.body, request.maxBodyBytes};
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  Watch watch{&request, work};
  if (work || request.shouldStop) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abandonWhenCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
  }

  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  if (request.method == Method::Post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (!request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
    addHeader("Expect:");  // send the body at once, without waiting for "100 Continue"
  }
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (!request.user.empty()) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(h, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, request.password.c_str());
  }

  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    result.body.clear();
    result.body.shrink_to_fit();
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "reply body over " + std::to_string(request.maxBodyBytes) + " bytes";
      result.failure = Failure::TooLarge;
    } else {
      result.error = sink.outOfMemory ? "out of memory for the reply body" : *errorText ? errorText : curl_easy_strerror(code);
      result.failure = failureOf(code);
      if (result.failure == Failure::TimedOut) result.error = timedOutAfter(timeoutMs / 1000.0);
    }
    return result;
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  const char* header = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &header) == CURLE_OK && header) result.contentType = header;
  result.ok = result.status >= 200 && result.status < 300;
  if (!result.ok) result.error = "HTTP status " + std::to_string(result.status);
  const char* location = nullptr;
  if (result.status >= 300 && result.status < 400 && curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
      location) {
    result.location = location;
    result.failure = Failure::Redirected;
    result.error += ", a redirect to " + result.location + " not followed";
  }
  return result;
}

HttpClient::Result HttpClient::send(const Request& request, BackgroundWork* work) {
  if (!work || !work->inVirtualTime()) return exchange(request, work);
  return sendInVirtualTime(request, work, [work](double seconds) { work->passVirtualTime(seconds); });
}

HttpClient::Result HttpClient::sendInVirtualTime(Request request, const BackgroundWork* work,
                                                 const std::function<void(double)>& pass) {
  const double timeout = request.timeout > 0 ? request.timeout : kDefaultTimeout;
  request.timeout = std::min(timeout, kVirtualWaitLimit);
  auto result = exchange(request, work);
  if (result.failure == Failure::TimedOut) {
    result.error = timedOutAfter(timeout);
    pass(timeout);
  }
  return result;
}

HttpClient::Result HttpClient::get(const std::string& url, double timeout) {
  Request request;
  request.url = url;
  request.timeout = timeout;
  return send(request);
}

HttpClient::Result HttpClient::post(const std::string& url, const std::string& body,
                                    const std::string& contentType, double timeout) {
  Request request;
  request.method = Method::Post;
  request.url = url;
  request.body = body;
  request.contentType = contentType;
  request.timeout = timeout;
  return send(request);
}

HttpClient::Result HttpClient::sendSynchronousRequest(Request request) {
  Clock& clock = RunLoop::main().clock();
  if (clock.movesByItself()) return exchange(request, nullptr);
  return sendInVirtualTime(std::move(request), nullptr, [&clock](double seconds) { clock.stepTo(clock.now() + seconds); });
}

void HttpClient::sendAsync(Request request, Completion completion) {
  BackgroundJob::run<Result>([request = std::move(request)](BackgroundWork& work) { return send(request, &work); },
                             std::move(completion), [](const std::string& what) {
                               Result failed;
                               failed.error = what;
                               failed.failure = Failure::Other;
                               return failed;
                             });
}

std::string HttpClient::escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
