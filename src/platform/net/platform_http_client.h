#pragma once
// PlatformHttpClient: the HttpClient of the machine the game runs on:
// libcurl on the desktop, the browser's fetch in the browser build.

#ifdef __EMSCRIPTEN__
#include "platform/net/fetch_http_client.h"
using PlatformHttpClient = FetchHttpClient;
#else
#include "platform/net/curl_http_client.h"
using PlatformHttpClient = CurlHttpClient;
#endif
