#pragma once
// TextAssetLoader: the text resources that ship with the game, read from
// the assets directory and registered by name (Resources::LoadText):
//   "vpnList"  from vpnList.txt  the VPN applications the gate looks for
// Throws ContentError naming a file that cannot be read.

#include <string>

class TextAssetLoader {
 public:
  TextAssetLoader() = delete;
  /// Reads and registers every text resource of `assetsDir`.
  static void RegisterAll(const std::string& assetsDir);
  /// Reads and registers one: `fileName` under `resourceName`.
  static void Register(const std::string& assetsDir, const std::string& fileName, const std::string& resourceName);
};
