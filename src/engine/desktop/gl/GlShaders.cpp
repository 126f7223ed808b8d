#include "engine/desktop/gl/GlShaders.h"

namespace engine::glsl {

// Desktop GL 3.3 core and OpenGL ES 3.0 read the same sources; only the first lines
// differ. ES needs a default float precision in fragment shaders: highp, which every ES
// 3.0 device has, because the UI's texture coordinates address 1024-texel glyph pages
// and mediump's 11 bits would land glyphs half a texel off. The desktop ignores
// precision qualifiers, so the sources may carry them.
std::string Prelude(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Lighting is worked out per vertex (Lambert, ambient and a soft highlight): the
// models are low-poly and lit by one distant light, so it looks the same, and it keeps
// the per-pixel work down to one interpolated colour (and the texture, if any), which is
// what a software renderer can afford over the whole screen.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// Per instance: where the mesh stands and its material colour. Lines and particles
// come with world positions and leave these arrays off (identity, white).
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform float uGloss;
uniform int uUnlit;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vec4 base = aColor * iColor;
    vUv = aUv;
    gl_Position = uViewProj * w;
    if (uUnlit == 1) {
        vColor = base;
        return;
    }
    vec3 n = normalize(iNormal * aNormal);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(normalize(uCamPos - w.xyz) + l);
    float shine = pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) * uGloss * 0.6 * step(0.0001, ndl);
    vColor = vec4(base.rgb * (uAmbient + uLightColor * ndl) + uLightColor * shine, base.a);
}
)";

// Software renderers pay for both sides of a branch, so the plain variant holds no
// texture lookup.
const char* const kLitFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
#if FADED
uniform vec4 uFade;
#endif
void main() {
#if TEXTURED
    fragColor = vColor * texture(uTex, vUv);
#else
    fragColor = vColor;
#endif
#if FADED
    fragColor.rgb = clamp(fragColor.rgb, 0.0, 1.0) * uFade.a + uFade.rgb;
#endif
}
)";

// The veils folded into what they cover: a plain colour d at alpha a over the whole
// screen turns every colour c below it into c (1 - a) + d a. That is affine, so it passes
// through every "over" blend beneath it unchanged, and drawing each colour already turned
// (after the clamp the framebuffer would apply) gives the picture the veil would have
// left, within rounding, without filling the screen once more. uFade holds d a (rgb) and
// 1 - a (alpha), several veils already composed.
const char* const kFadedDefine = "#define FADED 1\n";
const char* const kPlainDefine = "#define FADED 0\n";

// Each caster is flattened onto the floor plane along the light and multiplies what is
// there by the shade. The floor is flat, so this is the exact shadow of a directional
// light, and it costs only the shadow's own pixels.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
uniform vec3 uLightDir;  // pointing down
uniform float uPlane;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    // Points under the floor stay where they are, flattened.
    vec3 p = w.xyz + uLightDir * (max(w.y - uPlane, 0.0) / -uLightDir.y);
    gl_Position = uViewProj * vec4(p.x, uPlane, p.z, 1.0);
}
)";

// Drawn with the blend dst * src.a + src.rgb: the shade, and what a veil folded into the
// frame adds back to the darkened pixel (zero without one).
const char* const kShadowFragment = R"(
uniform float uShade;
uniform vec3 uShadeAdd;
out vec4 fragColor;
void main() { fragColor = vec4(uShadeAdd, uShade); }
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 fragColor;
#if FADED
uniform vec4 uFade;
#endif
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
#if FADED
    fragColor.rgb = clamp(fragColor.rgb, 0.0, 1.0) * uFade.a + uFade.rgb;
#endif
}
)";

const char* const kUiSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
#if FADED
uniform vec4 uFade;
#endif
void main() {
    fragColor = vColor;
#if FADED
    fragColor.rgb = clamp(fragColor.rgb, 0.0, 1.0) * uFade.a + uFade.rgb;
#endif
}
)";

}  // namespace engine::glsl
