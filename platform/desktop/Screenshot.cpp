/*
 * Converts between RGBA pixel buffers and PNG files through the stb libraries, whose
 * implementations are compiled here and must be in no other source file of the program.
 */
#include "platform/desktop/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "engine/app/FileIo.h"
#include "engine/core/Log.h"
#include "stb_image.h"

namespace sw {

bool Screenshot::writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  // A buffer larger than needed is accepted; the excess is ignored.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
  // Encoded in memory so the file is written as every other file is, whole or not at all.
  std::vector<std::uint8_t> png;
  // Appends, because the encoder may deliver its output in several pieces.
  auto collect = [](void* to, void* data, int size) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    static_cast<std::vector<std::uint8_t>*>(to)->insert(static_cast<std::vector<std::uint8_t>*>(to)->end(),
                                                        bytes, bytes + size);
  };
  if (stbi_write_png_to_func(collect, &png, w, h, 4, rgba.data(), w * 4) == 0) return false;
  IoResult r = fileio::writeAtomic(path, png);
  if (!r) Log::error("screenshot: " + r.error());
  return r.ok();
}

bool Screenshot::readPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba) {
  int n = 0;
  // The last argument forces four channels whatever the file holds; n receives the file's own
  // count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace sw
