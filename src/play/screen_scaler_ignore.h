#pragma once
// ScreenScalerIgnore: marker; the screen scaler leaves the cameras and canvas
// scalers of an object carrying it alone.

#include "platform/engine/component.h"

class ScreenScalerIgnore : public Behaviour<ScreenScalerIgnore> {};
