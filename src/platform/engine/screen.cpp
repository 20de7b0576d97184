/*
 * Keeps surface size and density in process-wide variables, which hold these defaults until Set
 * replaces them together.
 */
#include "platform/engine/screen.h"

namespace {
int screenWidth = 540;
int screenHeight = 960;
float screenDpi = 96.0f;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
float Screen::dpi() { return screenDpi; }
void Screen::Set(int width, int height, float dpi) {
  screenWidth = width;
  screenHeight = height;
  screenDpi = dpi;
}
