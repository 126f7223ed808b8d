#pragma once
// The UI part of a frame: every graphic of Canvas::CollectDrawList, back to front.
// Overlay canvases are drawn on the 1080 x 1920 reference layout (the frame's picture
// is that layout scaled); world-space canvases are drawn in the 3D view through the
// camera and depth-tested against the field. Needs a current GL context.
//
//   Image     its sprite (a missing picture: a plain rectangle) tinted by DrawColor;
//             Filled images show exactly the part Image::IsFilledAt describes, the
//             radial kind as a fan whose edges run along the rectangle's sides.
//   RawImage  its texture's uvRect part.
//   Text      glyphs from the font atlas, rasterised at the size they appear on screen
//             (rounded to a few steps, so a scale tween does not rasterise every
//             frame), outline first.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/desktop/gl/GlTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {

class FontAtlas;
class GlProgram;
class Image;

class GlUiPass {
public:
    GlUiPass(GlTextureCache& textures, FontAtlas& fonts);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(std::string* error);
    // Takes this frame's draw list; Draw uses it (and takes it itself when not called).
    // With `foldVeils` (an opaque picture: the alpha a veil would leave does not count),
    // plain translucent colours over the whole screen are not drawn as layers of their
    // own but folded into everything drawn before them (see SceneFade).
    // `height`: the pixels the screen is drawn on, up the reference screen.
    void Collect(int height, bool foldVeils = true);
    // An opaque overlay picture over the whole screen hides every thing drawn before it,
    // the field's 3D scene too: the frame need not draw the scene at all.
    bool HidesScene() const { return collected_ && occluded_; }
    // What the folded veils make of every colour drawn before the UI (the background and
    // the scene): c -> c * fade.a + fade.rgb; (0, 0, 0, 1) when none is folded.
    glm::vec4 SceneFade() const { return collected_ ? sceneFade_ : glm::vec4(0, 0, 0, 1); }
    // `c` turned by `fade` (as SceneFade gives it), after the clamp the framebuffer applies.
    static Color Faded(const Color& c, const glm::vec4& fade);
    // Marks in the depth buffer, nearer than anything the scene draws, where the opaque
    // insides of the overlay pictures collected will cover the screen, so that the scene
    // drawn next leaves the pixels they paint over in full undrawn. After Collect; returns
    // how many it marked.
    int MarkCovered();
    // Draws into the bound framebuffer of width x height pixels. Without a camera
    // (viewProj null) world-space canvases are skipped.
    void Draw(int width, int height, const glm::mat4* viewProj);

    int quadsDrawn() const { return quads_; }
    int drawCalls() const { return drawCalls_; }

    // The pixel size glyphs are rasterised at for a text of `fontSize` that appears
    // `scale` screen pixels per layout pixel.
    static int RasterSize(int fontSize, float scale);

    // The level a picture of texW x texH, drawn at `texels` of it a screen pixel, is
    // sampled from at every pixel: the nearest level to the ratio (0, the picture itself,
    // when magnified), or kAnyLevel where that is too close to the ratio at which the
    // choice tips over for a rounding of the renderer's estimate.
    static constexpr int kAnyLevel = -1;
    static int SampledLevel(float texels, int texW, int texH);

private:
    // An overlay picture, opaque and unturned, over the whole reference screen.
    bool CoversScreen(const Canvas::DrawItem& item);
    // A plain translucent colour, unturned, over the whole reference screen.
    bool IsVeil(const Canvas::DrawItem& item);
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    void Flush();
    // `opaque`: the quads to come cover their pixels fully, so they are drawn without
    // blending, which spares the software rasteriser reading back every pixel.
    // `level`: the one level of their picture that every pixel of them samples (see
    // SampledLevel), so it is sampled from that level without choosing one for every pixel;
    // kAnyLevel: chosen per pixel.
    void SetState(unsigned texture, int mode, bool world, bool opaque = false, int level = kAnyLevel);
    // The rectangle an image's picture fills: all of `r`, or the part that keeps the
    // picture's proportions.
    static Rect PictureRect(const Image& img, const GlTextureCache::Texture& t, const Rect& r);
    // Where `item` paints every pixel with an opaque colour, as a quad on the reference
    // screen; false where it may not.
    bool OpaqueQuad(const Canvas::DrawItem& item, float screenPerRef, glm::vec2 quad[4]);

    void Quad(const glm::mat4& m, const Rect& r, float u0, float v0, float u1, float v1, const Color& c);
    // Triangles from `centre` to each pair of neighbours of `uvs` (in the rectangle's 0-1
    // coordinates, which are also the texture's); `closed` joins the last to the first.
    void Fan(const glm::mat4& m, const Rect& r, const std::vector<Vector2>& uvs, const Color& c, const Vector2& centre,
             bool closed = false);

    // This frame's opaque insides, as quads on the reference screen.
    struct Mark {
        glm::vec2 quad[4];
    };
    std::vector<Mark> marks_;

    GlTextureCache& textures_;
    FontAtlas& fonts_;
    // Textured and plain tinted quads, each drawn as it is [0] and turned by the veils
    // folded over it [1].
    GlProgram* program_[2] = {nullptr, nullptr};
    GlProgram* solid_[2] = {nullptr, nullptr};
    // Bilinear from one level of a picture, that level fixed for the whole draw: [0] the
    // picture itself, [k] its level k. A software rasteriser skips working out the level
    // for every pixel when the sampler leaves one.
    static constexpr int kFixedLevels = 8;
    unsigned levelSampler_[kFixedLevels] = {};
    bool solidInUse_ = false;
    std::vector<Canvas::DrawItem> items_;
    size_t first_ = 0;  // the first item drawn: the covering picture, or 0
    bool occluded_ = false;
    // The folded veils by their place in the list, each with what the veils after it
    // make of the colours drawn after it; and what all of them make of the scene.
    struct Veil {
        size_t index;
        glm::vec4 after;
    };
    std::vector<Veil> veils_;
    glm::vec4 sceneFade_{0, 0, 0, 1};
    glm::vec4 fade_{0, 0, 0, 1};  // while drawing: the fade of the quads to come
    bool faded_ = false;
    bool collected_ = false;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> batch_;
    unsigned texture_ = 0;
    int mode_ = 0;
    bool world_ = false;
    bool opaque_ = false;
    int level_ = kAnyLevel;
    bool started_ = false;
    glm::mat4 overlayMatrix_{1};
    glm::mat4 worldMatrix_{1};
    int quads_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
