// RequestCanceller in the browser: there are no blocking requests to wake
// (see blocking_http_web.cpp); cancelling only refuses later ones.

#include "platform/net/request_canceller.h"

void RequestCanceller::CancelAll() { watched_.CancelAll(nullptr); }
