#include "net/HttpClient.h"
#include <curl/curl.h>
#include <dlfcn.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <type_traits>
#include "foundation/BackgroundJob.h"
#include "foundation/RunLoop.h"

namespace {
// libcurl, opened by the first request rather than linked: it and the libraries it brings are a good
// part of what the loader binds before the first frame, and no first frame needs the network.
struct Curl {
  CURLcode (*globalInit)(long);
  CURL* (*easyInit)();
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyPerform)(CURL*);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  void (*easyCleanup)(CURL*);
  const char* (*easyStrerror)(CURLcode);
  curl_slist* (*slistAppend)(curl_slist*, const char*);
  void (*slistFreeAll)(curl_slist*);

  // The library, opened and initialised once; null when it cannot be, with `why` told the loader's words.
  static const Curl* shared(std::string& why) {
    static std::string error;
    static const Curl* const curl = open(error);
    if (!curl) why = error;
    return curl;
  }

 private:
  static const Curl* open(std::string& error) {
    void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
      error = dlerror();
      return nullptr;
    }
    static Curl curl;
    const auto bind = [library, &error](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      if (!function) error = dlerror();
    };
    bind(curl.globalInit, "curl_global_init");
    bind(curl.easyInit, "curl_easy_init");
    bind(curl.easySetopt, "curl_easy_setopt");
    bind(curl.easyPerform, "curl_easy_perform");
    bind(curl.easyGetinfo, "curl_easy_getinfo");
    bind(curl.easyCleanup, "curl_easy_cleanup");
    bind(curl.easyStrerror, "curl_easy_strerror");
    bind(curl.slistAppend, "curl_slist_append");
    bind(curl.slistFreeAll, "curl_slist_free_all");
    if (!error.empty()) return nullptr;
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    return &curl;
  }
};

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
  const Curl* curl;
  void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct HeaderListDeleter {
  const Curl* curl;
  void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
}  // namespace

HttpClient::Result HttpClient::exchange(const Request& request, const BackgroundWork* work) {
  Result result;
  const Curl* lib = Curl::shared(result.error);
  if (!lib) {
    result.failure = Failure::Other;
    return result;
  }
  char errorText[CURL_ERROR_SIZE] = "";  // outlives the handle that writes into it
  std::unique_ptr<CURL, EasyDeleter> curl(lib->easyInit(), EasyDeleter{lib});
  if (!curl) {
    result.error = "cannot create a request";
    return result;
  }
  CURL* h = curl.get();
  const long timeoutMs = static_cast<long>((request.timeout > 0 ? request.timeout : kDefaultTimeout) * 1000);
  lib->easySetopt(h, CURLOPT_URL, request.url.c_str());
  lib->easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  const bool follows = request.followRedirects && request.method == Method::Get;
  lib->easySetopt(h, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
  lib->easySetopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  lib->easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  lib->easySetopt(h, CURLOPT_NOSIGNAL, 1L);
  lib->easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  lib->easySetopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib->easySetopt(h, CURLOPT_ERRORBUFFER, errorText);
  lib->easySetopt(h, CURLOPT_WRITEFUNCTION, appendBody);
  BodySink sink{&result.body, request.maxBodyBytes};
  lib->easySetopt(h, CURLOPT_WRITEDATA, &sink);
  Watch watch{&request, work};
  if (work || request.shouldStop) {
    lib->easySetopt(h, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(h, CURLOPT_XFERINFOFUNCTION, abandonWhenCancelled);
    lib->easySetopt(h, CURLOPT_XFERINFODATA, &watch);
  }

  std::unique_ptr<curl_slist, HeaderListDeleter> headers(nullptr, HeaderListDeleter{lib});
  auto addHeader = [&headers, lib](const std::string& line) {
    headers.reset(lib->slistAppend(headers.release(), line.c_str()));
  };
  if (request.method == Method::Post) {
    lib->easySetopt(h, CURLOPT_POST, 1L);
    lib->easySetopt(h, CURLOPT_POSTFIELDS, request.body.data());
    lib->easySetopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (!request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
    addHeader("Expect:");  // send the body at once, without waiting for "100 Continue"
  }
  if (headers) lib->easySetopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (!request.user.empty()) {
    lib->easySetopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    lib->easySetopt(h, CURLOPT_USERNAME, request.user.c_str());
    lib->easySetopt(h, CURLOPT_PASSWORD, request.password.c_str());
  }

  const CURLcode code = lib->easyPerform(h);
  if (code != CURLE_OK) {
    result.body.clear();
    result.body.shrink_to_fit();
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "reply body over " + std::to_string(request.maxBodyBytes) + " bytes";
      result.failure = Failure::TooLarge;
    } else {
      result.error = sink.outOfMemory ? "out of memory for the reply body" : *errorText ? errorText : lib->easyStrerror(code);
      result.failure = failureOf(code);
      if (result.failure == Failure::TimedOut) result.error = timedOutAfter(timeoutMs / 1000.0);
    }
    return result;
  }
  lib->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  const char* header = nullptr;
  if (lib->easyGetinfo(h, CURLINFO_CONTENT_TYPE, &header) == CURLE_OK && header) result.contentType = header;
  result.ok = result.status >= 200 && result.status < 300;
  if (!result.ok) result.error = "HTTP status " + std::to_string(result.status);
  const char* location = nullptr;
  if (result.status >= 300 && result.status < 400 && lib->easyGetinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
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
