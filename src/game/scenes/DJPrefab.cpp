#include "game/scenes/DJPrefab.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/RectTransform.h"
#include "game/field/DJ.h"
#include "game/field/PadPulse.h"

namespace game {

namespace {

// A pad is one field unit square at its template scale of 1, so that a pad pulled in
// from an edge lies just inside the field. Its trigger reaches up through a resting
// die's lower half: a die counts as on the pad once it overlaps the square.
constexpr float kPadSize = 1.0f;
constexpr float kTriggerHeight = 0.4f;
constexpr float kPixelsPerUnit = 100;
constexpr float kFaceHeight = 0.015f;

// The warm light that breathes under every pad.
const Color kGlowColour{1, 0.62f, 0.1f, 1};

GameObject* BuildRemovalEffect() {
    GameObject* g = GameObject::Create("EffectDJ");
    ParticleBurst::Add(g, {.color = Color(1, 0.9f, 0.4f, 1),
                           .endColor = Color(1, 1, 1, 0),
                           .count = 16,
                           .speed = 3.5f,
                           .lifetime = 0.6f,
                           .upward = 0.8f,
                           .unlit = true});
    return g;
}

// A pad's power as a picture: the tile with its icon and label, filling the tile node.
GameObject* Icon(const std::string& name, const std::string& sprite, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    RectTransform::AddStretch(g);
    auto* img = g->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    return g;
}

engine::Image* Picture(const std::string& name, GameObject* parent, const Vector2& size, const Color& c,
                       const std::string& sprite) {
    GameObject* g = GameObject::Create(name, parent);
    RectTransform::AddAt(g, {0.5f, 0.5f}, size, {0, 0});
    auto* img = g->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = c;
    img->raycastTarget = false;
    return img;
}

GameObject* BuildDJ() {
    GameObject* g = GameObject::Create("DJ");
    auto* volume = g->AddComponent<BoxCollider>();
    volume->SetSize(Vector3(kPadSize, kTriggerHeight, kPadSize));
    volume->SetCenter(Vector3(0, kTriggerHeight / 2, 0));
    volume->SetTrigger(true);

    // The pad's face: a world-space canvas laid flat just above the grass.
    GameObject* face = GameObject::Create("Face", g);
    face->transform()->SetLocalRotation(Euler(90, 0, 0));
    auto* canvas = face->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->pixelsPerUnit = kPixelsPerUnit;
    const float px = kPadSize * kPixelsPerUnit;
    RectTransform::AddAt(face, {0.5f, 0.5f}, {px, px}, {0, 0});
    // Raised after the layout is set, which places the face at its anchored position: on
    // the grass itself its texts would flicker in and out with the grass's depth.
    face->transform()->SetLocalPosition(Vector3(0, kFaceHeight, 0));

    // From the bottom up: the breathing glow, the highlight in the colour of the side
    // whose die stands on the pad, the rim (white, or that colour) and the power's tile.
    auto* pad = g->AddComponent<DJ>();
    engine::Image* glow = Picture("Glow", face, {px * 1.5f, px * 1.5f}, kGlowColour, "Quillmar/Image/pad_glow");
    pad->ImEffect = Picture("ImEffect", face, {px * 1.4f, px * 1.4f}, Color::White(), "Quillmar/Image/pad_glow");
    pad->ImBg = Picture("ImBg", face, {px, px}, Color::White(), "Quillmar/Image/pad_rim");
    GameObject* tile = GameObject::Create("Tile", face);
    RectTransform::AddAt(tile, {0.5f, 0.5f}, {px * 0.84f, px * 0.84f}, {0, 0});
    pad->Imagex2 = Icon("Imagex2", "Quillmar/Image/pad_x2", tile);
    pad->ImageBig = Icon("ImageBig", "Quillmar/Image/pad_big", tile);
    auto* pulse = g->AddComponent<PadPulse>();
    pulse->tile = tile->transform();
    pulse->glow = glow;
    pad->ImEffect->gameObject()->SetActive(false);
    pad->ImageBig->SetActive(false);
    pad->effPrefab = PrefabLibrary::GetOrRegister("Quillmar/Prefab/EffectDJ", BuildRemovalEffect);
    return g;
}

}  // namespace

const Prefab* BuildDJPrefab() { return PrefabLibrary::GetOrRegister("Quillmar/Prefab/DJ", BuildDJ); }

}  // namespace game
