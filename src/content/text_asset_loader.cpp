/*
 * Copies whole asset files into the Resources text registry, throwing before registration when a
 * file does not open.
 */
#include "content/text_asset_loader.h"

#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "platform/engine/resources.h"

void TextAssetLoader::RegisterAll(const std::string& assetsDir) { Register(assetsDir, "vpnList.txt", "vpnList"); }

void TextAssetLoader::Register(const std::string& assetsDir, const std::string& fileName,
                               const std::string& resourceName) {
  std::ifstream in(assetsDir + "/" + fileName, std::ios::binary);
  if (!in) throw ContentError(fileName, "", "cannot be read");
  std::ostringstream text;
  // An empty file inserts nothing, so an empty text is registered without an error.
  text << in.rdbuf();
  Resources::RegisterText(resourceName, text.str());
}
