#pragma once
// The server's times as text: UTC, to the millisecond,
// "YYYY-MM-DDTHH:MM:SS.mmmZ", so that they sort as they happened.

#include <chrono>
#include <string>

std::string UtcTimestamp(std::chrono::system_clock::time_point time);
