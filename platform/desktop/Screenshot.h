#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sw {

// PNG files of RGBA rows from the top.
struct Screenshot {
  static bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
  // Reads a PNG back as RGBA; false when it cannot.
  static bool readPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba);
};

}  // namespace sw
