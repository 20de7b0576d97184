// RequestCanceller in the browser: there are no blocking requests to wake
// (see blocking_http_web.cpp); cancelling only refuses later ones.

#include "platform/net/request_canceller.h"

void RequestCanceller::CancelAll() { cancelled_.store(true, std::memory_order_release); }

bool RequestCanceller::Watch(void*) { return !cancelled(); }

void RequestCanceller::Unwatch(void*) {}
