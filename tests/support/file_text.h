#pragma once
// ReadFile: a file's whole content, byte for byte (empty when it cannot be
// read), for tests that check what the game wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
