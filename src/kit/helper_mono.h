#pragma once
// HelperMono: the hidden persistent component that hosts the routines started
// through Coroutines. It has no fields and no behaviour of its own; its scene
// object is named "HelperMono" when the lookup creates it.

#include "kit/singleton_mono.h"

namespace WexaKit {

class HelperMono : public SingletonMono<HelperMono> {};

}  // namespace WexaKit
