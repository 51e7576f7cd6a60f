/*
 * Stores cookies and writes the header value for a URL. Add checks and normalises each cookie and
 * keeps the list sorted by path length, longest first, so HeaderFor only has to filter it in
 * order.
 */
#include "runtime/net/cookie_jar.h"

#include <algorithm>
#include <functional>

#include "runtime/core/error.h"
#include "runtime/net/http_message.h"

namespace Runtime::Http {
namespace {

bool DomainMatches(const std::string& host, const std::string& domain) {
  const bool isAddress = host.find_first_not_of("0123456789.") == host.npos;
  return host == domain || (!isAddress && host.ends_with('.' + domain));
}

bool PathMatches(std::string_view path, std::string_view prefix) {
  // "/docs" covers "/docs/a" but not "/docsets". Equality is tested before the indexing, which
  // therefore stays inside the path.
  return path.starts_with(prefix) && (path == prefix || prefix.ends_with('/') || path[prefix.size()] == '/');
}

bool Applies(const Cookie& cookie, const Url& url, Cookie::TimePoint now) {
  return DomainMatches(url.host, cookie.domain) && PathMatches(url.path, cookie.path) &&
         (!cookie.expires || *cookie.expires > now) && (!cookie.secure || url.IsSecure());
}

}  // namespace

void CookieJar::Add(Cookie cookie) {
  if (!Headers::IsValid(cookie.name, cookie.value) || Contains(cookie.value, ";")) {
    throw Error("The name or the value of a cookie is not allowed.");
  }
  // ".Example.com" is stored as "example.com".
  cookie.domain = ToLowerAscii(std::string_view(cookie.domain).substr(cookie.domain.starts_with('.') ? 1 : 0));
  if (cookie.domain.empty()) throw Error("The cookie '{}' has no domain.", cookie.name);
  if (cookie.path.empty()) cookie.path = "/";

  std::erase_if(m_Cookies, [&](const Cookie& other) {
    return other.name == cookie.name && other.domain == cookie.domain && other.path == cookie.path;
  });
  const auto pathLength = [](const Cookie& other) { return other.path.size(); };
  // The place is after all paths of the same length: with lengths 5, 3, 1, a new 3 goes between 3
  // and 1, so equals keep the order of adding.
  const auto place = std::ranges::upper_bound(m_Cookies, cookie.path.size(), std::greater(), pathLength);
  m_Cookies.insert(place, std::move(cookie));
}

std::string CookieJar::HeaderFor(const Url& url, Cookie::TimePoint now) const {
  std::vector<std::string> pairs;
  for (const Cookie& cookie : m_Cookies) {
    if (Applies(cookie, url, now)) pairs.push_back(cookie.name + '=' + cookie.value);
  }
  return Join(pairs, "; ");
}

}  // namespace Runtime::Http
