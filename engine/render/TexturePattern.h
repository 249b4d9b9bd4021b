#pragma once
#include "engine/reflect/FieldTypes.h"

namespace sw {

// Procedural textures the renderer draws without image files; the pattern alternates the
// material's colour with its pattern colour, `patternScale` cells per unit of texture space.
enum class TexturePattern { None, Checker, Stripes };
SW_ENUM(TexturePattern, "None", "Checker", "Stripes")

}  // namespace sw
