#include "platform/net/request_canceller.h"

#include <curl/curl.h>

// A request waiting in curl_multi_poll sees the flag as soon as it wakes.
static void WakeMulti(void* multi) { curl_multi_wakeup(static_cast<CURLM*>(multi)); }

void RequestCanceller::CancelAll() { watched_.CancelAll(WakeMulti); }
