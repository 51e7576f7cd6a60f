/*
 * Opens libcurl at run time and fills a table with the functions the network code calls. A launch
 * hook starts the work, and Curl waits for its result, so that all callers share one table.
 */
#include "runtime/net/curl_library.h"

#include "runtime/core/head_start.h"
#include "runtime/os/shared_library.h"
#include "runtime/scene/loop_hook.h"

namespace Runtime::Http {
namespace {

CurlLibrary Open() {
  // Static, so that the library stays open after this returns; the pointers in the table lead into
  // it.
  static const SharedLibrary s_Library("libcurl.so.4");
  const auto find = [](auto& function, const char* symbol) {
    // The type comes from the field being filled, so only the symbol's name has to be matched by
    // hand.
    function = s_Library.Find<std::remove_reference_t<decltype(function)>>(symbol);
  };
  CurlLibrary curl;
  find(curl.globalInit, "curl_global_init");
  find(curl.free, "curl_free");
  find(curl.easyInit, "curl_easy_init");
  find(curl.easySetopt, "curl_easy_setopt");
  find(curl.easyGetinfo, "curl_easy_getinfo");
  find(curl.easyPause, "curl_easy_pause");
  find(curl.easyCleanup, "curl_easy_cleanup");
  find(curl.easyStrerror, "curl_easy_strerror");
  find(curl.multiInit, "curl_multi_init");
  find(curl.multiAddHandle, "curl_multi_add_handle");
  find(curl.multiRemoveHandle, "curl_multi_remove_handle");
  find(curl.multiPerform, "curl_multi_perform");
  find(curl.multiPoll, "curl_multi_poll");
  find(curl.multiWakeup, "curl_multi_wakeup");
  find(curl.multiInfoRead, "curl_multi_info_read");
  find(curl.slistAppend, "curl_slist_append");
  find(curl.slistFreeAll, "curl_slist_free_all");
  find(curl.url, "curl_url");
  find(curl.urlSet, "curl_url_set");
  find(curl.urlGet, "curl_url_get");
  find(curl.urlCleanup, "curl_url_cleanup");
  return curl;
}

// Begun by whichever comes first, the launch or a use; never destroyed, as the network thread outlives main.
std::shared_future<CurlLibrary>& Opening() {
  // The language runs this initialiser once even if two threads arrive together, so the library is
  // opened by one of them only.
  static auto* const s_Opening = new std::shared_future<CurlLibrary>(HeadStart(&Open));
  return *s_Opening;
}

void BeginOpening() { Opening(); }

// Before the window opens, so that the two go side by side.
const LoopHook kOpen(Phase::Launch, &BeginOpening, -2);

}  // namespace

// The reference stays good because the shared future is never destroyed. If Open threw, each call
// throws that error again.
const CurlLibrary& Curl() { return Opening().get(); }

}  // namespace Runtime::Http
