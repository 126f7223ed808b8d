#pragma once
// The GLSL sources of the GL renderer's programs, without their #version line: the same
// text compiles on OpenGL 3.3 core and on OpenGL ES 3.0 after the matching Prelude.
// Keep them to what GLSL ES 3.00 has (no double, no implicit int-to-float conversion,
// no texture2D, a single `out vec4` per fragment shader).
#include <string>

namespace engine::glsl {

// The first lines of every shader: the version line and, on ES, the default precisions.
std::string Prelude(bool es);

// The lit program of meshes, lines, blob shadows and particles: per-vertex colour x
// the instance's material colour, lit per vertex. Attributes 0-3 are the vertex
// (position, normal, colour, uv), 4-11 the instance (placement, normal matrix, colour).
extern const char* const kLitVertex;
// Its fragment half: the renderer builds it after "#define TEXTURED 0" or "1", and
// after kPlainDefine or kFadedDefine.
extern const char* const kLitFragment;
// The first line of a fragment shader (lit or UI) that turns its colours by the veils
// drawn over them (uFade), or of one that draws them as they are.
extern const char* const kFadedDefine;
extern const char* const kPlainDefine;

// Floor shadows: casters flattened onto the floor along the light, in one shade, plus
// uShadeAdd, with the blend (ONE, SRC_ALPHA).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// The UI: textured, tinted quads; uMode 1 reads the texture as glyph coverage. Both UI
// fragment shaders follow kPlainDefine or kFadedDefine.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Plain tinted quads (a picture-less rectangle): the colour alone, no texture read, which
// a software rasteriser pays for in every pixel of a full-screen veil.
extern const char* const kUiSolidFragment;

}  // namespace engine::glsl
