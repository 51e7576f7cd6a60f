#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "runtime/net/url.h"

namespace Runtime::Http {

struct Cookie {
  using TimePoint = std::chrono::system_clock::time_point;

  std::string name;
  std::string value;
  std::string domain;
  std::string path = "/";
  std::optional<TimePoint> expires;
  bool secure = false;
  bool httpOnly = false;
};

// Cookies to be sent, matched to a URL by the rules of RFC 6265.
class CookieJar {
 public:
  // Replaces a cookie of the same name, domain and path. Throws for one without a name or a domain, and for one whose
  // name or value would break out of its place in the header.
  void Add(Cookie cookie);
  bool IsEmpty() const { return m_Cookies.empty(); }

  // "a=1; b=2": the cookies that apply, those with longer paths first.
  std::string HeaderFor(const Url& url, Cookie::TimePoint now) const;

 private:
  std::vector<Cookie> m_Cookies;
};

}  // namespace Runtime::Http
