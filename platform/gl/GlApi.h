#pragma once
// The one GL header of the renderer: OpenGL ES 3.0 on desktop (through the system's GLES
// library) and WebGL2 in the browser share it.
#include <GLES3/gl3.h>
