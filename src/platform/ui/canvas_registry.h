#pragma once
// CanvasRegistry: the enabled canvases of each World, kept by the canvases
// themselves (OnEnable/OnDisable), so the CanvasSystem never scans the
// component list. The list is in creation order of the canvases (the order
// a scan would meet them in), whatever order they were enabled in.
// Main thread only.

#include <cstdint>
#include <vector>

class Canvas;

class CanvasRegistry {
 public:
  /// The listed canvases of the world with this serial (World::serial());
  /// valid until the next Add or Remove. A world's entry is made on its first
  /// Add and dropped again when its list empties.
  static const std::vector<Canvas*>& Canvases(uint64_t worldSerial);
  /// Adds a canvas at its place by creation order; adding twice has no effect.
  static void Add(uint64_t worldSerial, Canvas* canvas);
  /// Takes a canvas off; safe for one that is not listed.
  static void Remove(uint64_t worldSerial, Canvas* canvas);
};
