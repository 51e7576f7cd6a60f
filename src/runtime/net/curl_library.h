#pragma once

#include <curl/curl.h>

namespace Runtime::Http {

// The functions of the HTTP library that the network code calls. The library brings some thirty others with it (for
// protocols and TLS stacks that nothing here speaks), so it is opened on a thread of its own as the application
// launches, rather than by the loader before main, where binding them all held up the first frame.
struct CurlLibrary {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_free) free;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_pause) easyPause;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_poll) multiPoll;
  decltype(&curl_multi_wakeup) multiWakeup;
  decltype(&curl_multi_info_read) multiInfoRead;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
  decltype(&curl_url) url;
  decltype(&curl_url_set) urlSet;
  decltype(&curl_url_get) urlGet;
  decltype(&curl_url_cleanup) urlCleanup;
};

// Waits for the library, opening it now if the launch has not begun to. Throws when it cannot be opened.
const CurlLibrary& Curl();

}  // namespace Runtime::Http
