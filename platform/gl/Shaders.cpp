/*
 * Holds the GLSL text for three programs: lit instanced meshes, overlay quads, and the copy of the
 * offscreen scene to the screen. Attribute locations, uniform names and quad kind numbers are a
 * contract with the C++ side, where a mismatch is not caught by the C++ compiler.
 */
#include "platform/gl/Shaders.h"

namespace sw {

// The model matrix arrives as four column attributes, one set per instance. Pattern coordinates
// use positions multiplied by the column lengths, so stretching an object repeats its pattern
// instead of stretching it: points 1 apart along x on an object scaled by 4 lie 4 apart. The
// largest normal component picks the plane, with ties going to y, then x.
const char* Shaders::meshVertex() {
  return R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec2 uTexOffset;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 wp = m * vec4(aPos, 1.0);
  vWorld = wp.xyz;
  vNormal = transpose(inverse(mat3(m))) * aNormal;
  vColor = aColor * iTint;
  // Texture space in the object's own units, projected along the face's main axis.
  vec3 s = vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz));
  vec3 p = aPos * s;
  vec3 an = abs(aNormal);
  vec2 uv = (an.y >= an.x && an.y >= an.z) ? p.xz : (an.x >= an.z ? p.zy : p.xy);
  vUv = uv + uTexOffset;
  gl_Position = uViewProj * wp;
}
)";
}

// Pattern 1 is a checkerboard, other non-zero values are stripes along u: cell (1, 2) sums to 3,
// odd, and takes the pattern colour. uLightDir points the way the light travels, hence the minus.
// With a fog range of 10 to 30, distance 20 gives 0.5 and a mix of 0.425; fog never hides more
// than 85 percent. The 0.001 floor avoids dividing by zero when both ends are equal.
const char* Shaders::meshFragment() {
  return R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uPattern != 0) {
    vec2 cell = floor(vUv * uPatternScale);
    float k = uPattern == 1 ? mod(cell.x + cell.y, 2.0) : mod(cell.x, 2.0);
    base.rgb = mix(uColor.rgb, uPatternColor.rgb, k);
  }
  base *= vColor;
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // A touch of sky from above keeps shaded sides from going flat.
  float sky = 0.85 + 0.15 * n.y;
  vec3 lit = base.rgb * (uAmbient * sky + uLightColor * diffuse) + uEmission;
  float d = distance(vWorld, uEye);
  float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog * 0.85), base.a);
}
)";
}

// The kind travels as a float attribute; adding 0.5 before truncation rounds it, so 2.9999 still
// reads as 3. It is flat because a blend between kinds would mean nothing.
const char* Shaders::overlayVertex() {
  return R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = int(aKind + 0.5);
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
}

// Branches on the QuadKind numbers. Text reads a distance value from the atlas with the glyph edge
// at 0.5, softened by how fast it changes per pixel; an outline moves the threshold out by
// uOutline and fills the gap with a dark colour. A ring is the band from radius 0.84 to 1, taken
// as the larger of two edge distances. Derivatives make shapes and text adapt to the drawn size.
// Nearly invisible pixels are discarded, so they write neither colour nor depth.
const char* Shaders::overlayFragment() {
  return R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform sampler2D uAtlas;
uniform float uOutline;
out vec4 fragColor;
// Coverage of the shape kinds 4 to 7, worked out from distances in screen pixels so that edges
// stay one pixel soft at every size, on screen and on billboards alike. The soft pixel lies
// inside the shape's edge: outside it the quad ends and would cut it flat.
float shapeCoverage(int kind) {
  // The whole uv square's size in pixels, from how fast uv changes across the screen.
  vec2 g = vec2(length(vec2(dFdx(vUv.x), dFdy(vUv.x))), length(vec2(dFdx(vUv.y), dFdy(vUv.y))));
  vec2 size = 1.0 / max(g, vec2(1e-6));
  if (kind == 7) {
    float radius = 0.3 * min(size.x, size.y);
    vec2 q = abs((vUv - 0.5) * size) - size * 0.5 + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(-d, 0.0, 1.0);
  }
  float r = length(vUv * 2.0 - 1.0);
  // Pixels per unit of r, exact for circles and close for ellipses.
  float perPixel = max(length(vec2(dFdx(r), dFdy(r))), 1e-6);
  float outside = (r - 1.0) / perPixel;
  if (kind == 5) outside = max(outside, (0.84 - r) / perPixel);
  float edge = clamp(-outside, 0.0, 1.0);
  if (kind == 6) edge *= 1.0 - smoothstep(0.4, 1.0, r);
  return edge;
}
void main() {
  if (vKind == 0) {
    fragColor = vColor;
  } else if (vKind == 3) {
    float r = length(vUv * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
  } else if (vKind >= 4) {
    fragColor = vec4(vColor.rgb, vColor.a * shapeCoverage(vKind));
  } else {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.002);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (vKind == 2) {
      float edge = smoothstep(0.5 - uOutline - w, 0.5 - uOutline + w, d);
      vec3 c = mix(vec3(0.06, 0.05, 0.08), vColor.rgb, fill);
      fragColor = vec4(c, vColor.a * max(fill, edge * 0.9));
    } else {
      fragColor = vec4(vColor.rgb, vColor.a * fill);
    }
  }
  if (fragColor.a < 0.003) discard;
}
)";
}

// Vertex ids 0 to 2 are enough, with no buffers. The uv runs from 0 to 2 over the triangle, so the
// visible part spans exactly 0 to 1.
const char* Shaders::presentVertex() {
  return R"(#version 300 es
out vec2 vUv;
void main() {
  // One triangle over the whole screen: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// Alpha is forced to 1 so that what see-through drawing left in the picture's alpha does not reach
// the screen.
const char* Shaders::presentFragment() {
  return R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";
}

}  // namespace sw
