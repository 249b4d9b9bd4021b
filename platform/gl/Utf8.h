#pragma once
#include <string>
#include <vector>

namespace sw {

// Code points of a UTF-8 string; malformed bytes read as '?'.
std::vector<int> decodeUtf8(const std::string& s);

}  // namespace sw
