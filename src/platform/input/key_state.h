#pragma once
// KeyState: the keyboard as the game reads it for one frame. Keys are named
// as the window system names them, in lower case ("delete", "p", "space").
// Events queue between frames and take effect at the next input stage, so a
// key goes down on exactly one frame. Main thread only.

#include <string>
#include <vector>

class KeyState {
 public:
  /// Queues a key going down or up for the next input stage.
  void Queue(std::string key, bool down);
  /// Applies the queued events: this frame's downs and ups, and what is held.
  void Advance();
  bool held(const std::string& key) const;
  bool down(const std::string& key) const;
  bool up(const std::string& key) const;

 private:
  struct Change {
    std::string key;
    bool down;
  };
  std::vector<Change> queued_;
  std::vector<std::string> held_;
  std::vector<std::string> down_;
  std::vector<std::string> up_;
};
