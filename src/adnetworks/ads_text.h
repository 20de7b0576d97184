#pragma once
// How the advertising log lines print values: flags as "True"/"False" and
// seconds in their shortest exact form ("31.5", "0.1", "90").

#include <string>

namespace AdNetworks {

std::string BoolText(bool value);
std::string FloatText(float value);
std::string DoubleText(double value);

}  // namespace AdNetworks
