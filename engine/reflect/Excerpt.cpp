/*
 * Turns values from level data into short texts for error messages, quoting strings and giving
 * lists and objects by their size alone.
 */
#include "engine/reflect/Excerpt.h"

#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"

namespace sw {

std::string excerptText(std::string_view text) { return quotedExcerpt(text, kExcerptLength); }

std::string excerpt(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::string:
      return excerptText(j.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      return "a list of " + std::to_string(j.size()) + (j.size() == 1 ? " entry" : " entries");
    case nlohmann::json::value_t::object:
      return "an object of " + std::to_string(j.size()) + (j.size() == 1 ? " member" : " members");
    case nlohmann::json::value_t::binary:
      return "binary data";
    default:
      // What is left is null, a truth value or a number, so the dump stays short.
      return j.dump();
  }
}

}  // namespace sw
