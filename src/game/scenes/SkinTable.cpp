#include "game/scenes/SkinTable.h"

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace game {

namespace {

using Bip = EnemySprit::EnumBip;

glm::mat4 At(const Vector3& p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 At(const Vector3& p, const Vector3& scale) { return glm::scale(At(p), scale); }
glm::mat4 Turn(const glm::mat4& m, float deg, const Vector3& axis) { return glm::rotate(m, glm::radians(deg), axis); }

const Color kSteel{0.78f, 0.80f, 0.85f, 1};
const Color kWood{0.55f, 0.36f, 0.20f, 1};
const Color kGold{1.0f, 0.80f, 0.15f, 1};
const Color kIvory{0.97f, 0.94f, 0.86f, 1};
const Color kRed{0.90f, 0.20f, 0.20f, 1};
const Color kBlack{0.12f, 0.12f, 0.14f, 1};
const Color kWhite{0.98f, 0.98f, 0.98f, 1};
const Color kFlame{1.0f, 0.55f, 0.10f, 1};
const Color kSky{0.35f, 0.65f, 1.0f, 1};
const Color kGreen{0.30f, 0.75f, 0.30f, 1};
const Color kPurple{0.50f, 0.30f, 0.80f, 1};

// An extra part: a main piece in its own colour (the part's first material, which tells
// two sides of the same body colour apart) and an optional accent piece.
struct PartDef {
    std::string name;
    Color main;
    std::function<void(Mesh&)> mainShape;
    Color accent;
    std::function<void(Mesh&)> accentShape;  // may be empty
    Vector3 position;  // placement on the attachment point
    Vector3 euler{0, 0, 0};
    float scale = 1;
};

const Prefab* PartPrefab(const PartDef& def) {
    const std::string name = "Quillmar/Prefab/EnemyPart/" + def.name;
    if (const Prefab* p = PrefabLibrary::Get(name)) return p;
    auto mainMesh = std::make_shared<Mesh>();
    mainMesh->name = def.name;
    def.mainShape(*mainMesh);
    mainMesh->RecalculateBounds();
    MeshPtr accentMesh;
    if (def.accentShape) {
        accentMesh = std::make_shared<Mesh>();
        accentMesh->name = def.name + "Accent";
        def.accentShape(*accentMesh);
        accentMesh->RecalculateBounds();
    }
    auto mainMat = Material::Create(def.name, def.main);
    mainMat->glossiness = 0.4f;
    auto accentMat = Material::Create(def.name + "Accent", def.accent);
    const std::string objName = def.name;
    Prefab* p = PrefabLibrary::Register(name, [=] {
        GameObject* g = GameObject::Create(objName);
        auto* r = MeshRenderer::Add(g, mainMesh, mainMat);
        r->castShadows = false;  // units show a blob shadow instead
        if (accentMesh) {
            GameObject* a = GameObject::Create("Accent", g);
            auto* ar = MeshRenderer::Add(a, accentMesh, accentMat);
            ar->castShadows = false;
            // A hilt, a pompom or a flower's heart is a pixel or two across the field:
            // the main piece alone carries the silhouette there.
            ar->farBelowPixels = 8;
        }
        return g;
    });
    p->localPosition = def.position;
    p->localRotation = Euler(def.euler);
    p->localScale = Vector3(def.scale);
    p->sharedMaterial = mainMat;
    return p;
}

// Low pieces. A unit stands a few dozen pixels tall and two hundred of them share the
// screen, so every triangle of a part is paid for two hundred times a frame: a piece keeps
// only the corners that still show at that size, and its outline stays that of the round
// piece it stands for.

// A ball of three stacks: from the side its outline is a hexagon, so it still reads as
// round; made a little larger so that it looks as big as the ball it stands for.
MeshPtr Ball(float radius, int slices) { return Mesh::Sphere(radius * 1.06f, slices, 3); }

// A plate (a brim, a propeller's blades): a cone so low that its side is the plate's top
// and its base the underside. Half the triangles of a disc, and a knife edge nobody sees
// at a pixel's thickness. Its base sits at y = 0.
MeshPtr Plate(float radius, float thickness, int slices) {
    auto m = std::make_shared<Mesh>();
    m->Append(*Mesh::Cone(radius, thickness, slices), At({0, thickness / 2, 0}));
    // Lit as the flat top and bottom it stands for, not as a cone's leaning side.
    for (Vector3& n : m->normals) n = Vector3(0, n.y > 0 ? 1.0f : -1.0f, 0);
    return m;
}

// Two thin three-sided pyramids base to base along y: a spike at each end for six
// triangles.
MeshPtr Spindle(float halfLength, float radius) {
    auto m = std::make_shared<Mesh>();
    m->Append(*Mesh::Sphere(1, 3, 2), At({0, 0, 0}, {radius, halfLength, radius}));
    return m;
}

// A knob, a pompom or a heart of a flower: eight faces, resting on one of them so that
// from above and from the side it shows six corners like a ball, not the four of a
// diamond. Its corners sit a little out from the ball it stands for, so it looks as big.
MeshPtr Knob(float radius) {
    auto m = std::make_shared<Mesh>();
    const float tilt = std::acos(1 / std::sqrt(3.0f));  // a face's normal, up
    m->Append(*Mesh::Sphere(radius * 1.15f, 4, 2), glm::rotate(glm::mat4(1.0f), -tilt, Vector3(1, 0, -1)));
    return m;
}

// A thin upright shaft (a handle, a stick) of width w: a box reads as the round shaft
// it stands for at this size.
MeshPtr Shaft(float w, float length) { return Mesh::Box({w, length, w}); }

// A stalk tapering up to a point under what it carries: three sides and a base.
MeshPtr Stalk(float radius, float length) { return Mesh::Cone(radius, length, 3); }

// A cap's flat dome: a ring at its widest and one on each side, so that it stays
// round from the side as well as from above.
void AddCapDome(Mesh& m) { m.Append(*Mesh::Sphere(0.16f, 6, 4), At({0, -0.02f, 0}, {1, 0.55f, 1})); }

// Head parts sit on the top of the head (y up); arm parts are held in the right hand.
PartDef Cap() {
    return {"Cap", kRed, AddCapDome, kWhite,
            [](Mesh& m) { m.Append(*Mesh::Box({0.2f, 0.02f, 0.14f}), At({0, -0.04f, 0.15f})); }, {0, 0, 0}};
}
PartDef Sword() {
    return {"Sword", kSteel,
            [](Mesh& m) {
                m.Append(*Mesh::Box({0.04f, 0.42f, 0.015f}), At({0, 0.27f, 0}));
                m.Append(*Mesh::Cone(0.03f, 0.07f, 4), At({0, 0.515f, 0}, {1, 1, 0.4f}));
            },
            kWood,
            [](Mesh& m) {
                m.Append(*Mesh::Box({0.14f, 0.03f, 0.04f}), At({0, 0.06f, 0}));
                m.Append(*Shaft(0.04f, 0.1f), At({0, 0, 0}));
            },
            {0.02f, 0, 0.04f}, {25, 0, 0}};
}
PartDef PartyHat() {
    return {"PartyHat", kSky, [](Mesh& m) { m.Append(*Mesh::Cone(0.1f, 0.26f, 8), At({0, 0.1f, 0})); }, kGold,
            [](Mesh& m) { m.Append(*Knob(0.035f), At({0, 0.24f, 0})); }, {0.02f, -0.03f, 0}, {0, 0, -12}};
}
PartDef Shield() {
    return {"Shield", kSky,
            [](Mesh& m) { m.Append(*Mesh::Cylinder(0.17f, 0.035f, 8), Turn(At({0, 0, 0}), 90, {0, 0, 1})); },
            kGold,
            [](Mesh& m) {
                // A low boss with its point outwards, along the arm.
                m.Append(*Mesh::Sphere(0.05f, 6, 2), Turn(At({0.025f, 0, 0}, {0.6f, 1, 1}), 90, {0, 0, 1}));
            },
            {0.06f, 0.06f, 0}};
}
PartDef Horns() {
    return {"Horns", kIvory,
            [](Mesh& m) {
                auto horn = Mesh::Cone(0.045f, 0.2f, 6);
                m.Append(*horn, Turn(At({0.11f, 0.02f, 0}), -35, {0, 0, 1}));
                m.Append(*horn, Turn(At({-0.11f, 0.02f, 0}), 35, {0, 0, 1}));
            },
            kIvory, {}, {0, -0.07f, 0}};
}
PartDef Hammer() {
    return {"Hammer", kSteel, [](Mesh& m) { m.Append(*Mesh::Box({0.2f, 0.1f, 0.1f}), At({0, 0.34f, 0})); }, kWood,
            [](Mesh& m) { m.Append(*Shaft(0.04f, 0.4f), At({0, 0.12f, 0})); }, {0.02f, 0, 0.04f}, {20, 0, 0}};
}
PartDef Flower() {
    return {"Flower", kRed,
            [](Mesh& m) {
                // Five plump petals, a side of each outwards so that they crowd round
                // the heart like round ones.
                auto petal = Mesh::Sphere(0.052f, 4, 2);
                const float pi = std::acos(-1.0f);
                for (int i = 0; i < 5; ++i) {
                    const float a = 2 * pi * static_cast<float>(i) / 5;
                    m.Append(*petal, glm::rotate(At({std::cos(a) * 0.06f, 0.1f, std::sin(a) * 0.06f}),
                                                 -(a + pi / 4), Vector3(0, 1, 0)) *
                                         glm::scale(glm::mat4(1.0f), Vector3(1, 0.6f, 1)));
                }
            },
            kGold,
            [](Mesh& m) {
                m.Append(*Knob(0.035f), At({0, 0.11f, 0}));
                m.Append(*Stalk(0.014f, 0.1f), At({0, 0.05f, 0}));
            },
            {0.07f, -0.03f, 0}, {0, 0, -20}};
}
// The helmets' dome over the top of the head. It keeps a ring at its widest and draws in
// below it, so the eyes still show under its rim; six sides like the head, so that the
// head's corners stay inside it.
void AddDome(Mesh& m) { m.Append(*Mesh::Sphere(0.205f, 6, 4), At({0, -0.09f, 0}, {1, 0.85f, 1})); }

PartDef Helmet() {
    return {"Helmet", kSteel, AddDome, kRed,
            [](Mesh& m) { m.Append(*Mesh::Box({0.04f, 0.1f, 0.26f}), At({0, 0.1f, 0})); }, {0, 0, 0}};
}
PartDef Spear() {
    return {"Spear", kSteel, [](Mesh& m) { m.Append(*Mesh::Cone(0.045f, 0.14f, 4), At({0, 0.62f, 0})); }, kWood,
            [](Mesh& m) { m.Append(*Shaft(0.034f, 0.8f), At({0, 0.15f, 0})); }, {0.02f, 0, 0.04f}, {10, 0, 0}};
}
PartDef Crown() {
    return {"Crown", kGold,
            [](Mesh& m) {
                // A five-sided band with a point standing on each corner.
                m.Append(*Mesh::Cylinder(0.13f, 0.07f, 5), At({0, 0.02f, 0}));
                auto point = Mesh::Cone(0.03f, 0.08f, 3);
                const float pi = std::acos(-1.0f);
                for (int i = 0; i < 5; ++i) {
                    const float a = 2 * pi * static_cast<float>(i) / 5;
                    m.Append(*point, At({std::cos(a) * 0.11f, 0.09f, std::sin(a) * 0.11f}));
                }
            },
            kRed, [](Mesh& m) { m.Append(*Mesh::Sphere(0.03f, 3, 2), At({0, 0.03f, 0.13f})); }, {0, -0.03f, 0}};
}
PartDef Axe() {
    return {"Axe", kSteel, [](Mesh& m) { m.Append(*Mesh::Box({0.16f, 0.13f, 0.02f}), At({0.07f, 0.34f, 0})); },
            kWood, [](Mesh& m) { m.Append(*Shaft(0.04f, 0.45f), At({0, 0.14f, 0})); }, {0.02f, 0, 0.04f},
            {20, 0, 0}};
}
PartDef TopHat() {
    return {"TopHat", kBlack,
            [](Mesh& m) {
                // Five-sided, a little wider at the corners than a round hat so that it is as
                // wide on average and still covers the top of the head; the brim rises
                // to meet the band.
                m.Append(*Plate(0.21f, 0.03f, 6), At({0, -0.03f, 0}));
                m.Append(*Mesh::Cylinder(0.13f, 0.2f, 5), At({0, 0.08f, 0}));
            },
            kRed, [](Mesh& m) { m.Append(*Mesh::Cylinder(0.133f, 0.045f, 5), At({0, -0.005f, 0})); }, {0, -0.02f, 0}};
}
PartDef WizardHat() {
    return {"WizardHat", kPurple,
            [](Mesh& m) {
                m.Append(*Plate(0.22f, 0.04f, 8), At({0, -0.04f, 0}));
                m.Append(*Mesh::Cone(0.14f, 0.34f, 8), At({0, 0.14f, 0}));
            },
            kGold, [](Mesh& m) { m.Append(*Knob(0.03f), At({0.05f, 0.08f, 0.11f})); }, {0, -0.02f, 0}, {0, 0, -8}};
}
PartDef Torch() {
    return {"Torch", kFlame, [](Mesh& m) { m.Append(*Ball(0.06f, 6), At({0, 0.33f, 0}, {1, 1.4f, 1})); }, kWood,
            [](Mesh& m) { m.Append(*Mesh::Cone(0.035f, 0.3f, 5), Turn(At({0, 0.15f, 0}), 180, {1, 0, 0})); },
            {0.02f, 0, 0.04f}, {15, 0, 0}};
}
PartDef Antenna() {
    return {"Antenna", kRed, [](Mesh& m) { m.Append(*Ball(0.045f, 6), At({0, 0.2f, 0})); }, kSteel,
            [](Mesh& m) { m.Append(*Shaft(0.024f, 0.18f), At({0, 0.09f, 0})); }, {0, -0.02f, 0}};
}
PartDef VikingHelmet() {
    return {"VikingHelmet", kSteel,
            AddDome, kIvory,
            [](Mesh& m) {
                auto horn = Mesh::Cone(0.05f, 0.22f, 4);
                m.Append(*horn, Turn(At({0.2f, 0.0f, 0}), -60, {0, 0, 1}));
                m.Append(*horn, Turn(At({-0.2f, 0.0f, 0}), 60, {0, 0, 1}));
            },
            {0, 0, 0}};
}
PartDef Trident() {
    return {"Trident", kGold,
            [](Mesh& m) {
                m.Append(*Mesh::Box({0.18f, 0.025f, 0.025f}), At({0, 0.55f, 0}));
                auto prong = Mesh::Cone(0.022f, 0.13f, 3);
                for (float x : {-0.08f, 0.0f, 0.08f}) m.Append(*prong, At({x, 0.63f, 0}));
            },
            kWood, [](Mesh& m) { m.Append(*Shaft(0.034f, 0.75f), At({0, 0.17f, 0})); }, {0.02f, 0, 0.04f},
            {10, 0, 0}};
}
PartDef Halo() {
    return {"Halo", kGold,
            [](Mesh& m) {
                // A ring of six bars, fat in the middle and thin where they meet, like a
                // string of beads.
                constexpr int kBars = 6;
                constexpr float kRadius = 0.15f;  // to the corners
                const float pi = std::acos(-1.0f);
                const float apothem = kRadius * std::cos(pi / kBars);
                auto bar = Spindle(kRadius * std::sin(pi / kBars) + 0.01f, 0.025f);
                for (int i = 0; i < kBars; ++i) {
                    const float a = 2 * pi * (static_cast<float>(i) + 0.5f) / kBars;
                    // Lying down, then turned along its side of the ring.
                    m.Append(*bar, glm::rotate(At({std::cos(a) * apothem, 0, std::sin(a) * apothem}), pi / 2 - a,
                                               Vector3(0, 1, 0)) *
                                       Turn(glm::mat4(1.0f), 90, {0, 0, 1}));
                }
            },
            kGold, {}, {0, 0.1f, 0}};
}
PartDef GreatSword() {
    return {"GreatSword", kSteel,
            [](Mesh& m) {
                m.Append(*Mesh::Box({0.07f, 0.62f, 0.02f}), At({0, 0.38f, 0}));
                m.Append(*Mesh::Cone(0.05f, 0.1f, 4), At({0, 0.74f, 0}, {1, 1, 0.3f}));
            },
            kGold,
            [](Mesh& m) {
                m.Append(*Mesh::Box({0.22f, 0.04f, 0.05f}), At({0, 0.06f, 0}));
                m.Append(*Shaft(0.045f, 0.14f), At({0, -0.02f, 0}));
            },
            {0.02f, 0, 0.04f}, {25, 0, 0}};
}
PartDef PropellerCap() {
    return {"PropellerCap", kGreen, AddCapDome,
            kRed,
            [](Mesh& m) {
                m.Append(*Stalk(0.014f, 0.1f), At({0, 0.1f, 0}));
                // The blades taper to their tips, as a propeller's do, and are wider at
                // the hub for it.
                m.Append(*Plate(0.15f, 0.012f, 4), At({0, 0.144f, 0}, {1, 1, 0.09f / 0.3f}));
            },
            {0, 0, 0}};
}
PartDef StarWand() {
    return {"StarWand", kGold,
            [](Mesh& m) {
                auto ray = Mesh::Cone(0.03f, 0.08f, 3);
                for (int i = 0; i < 5; ++i)
                    m.Append(*ray, Turn(At({0, 0.42f, 0}), 72.0f * static_cast<float>(i), {0, 0, 1}) * At({0, 0.05f, 0}));
            },
            kWhite, [](Mesh& m) { m.Append(*Shaft(0.028f, 0.42f), At({0, 0.2f, 0})); }, {0.02f, 0, 0.04f},
            {15, 0, 0}};
}
PartDef ChefHat() {
    return {"ChefHat", kWhite,
            [](Mesh& m) {
                m.Append(*Mesh::Cylinder(0.12f, 0.14f, 5), At({0, 0.04f, 0}));
                m.Append(*Ball(0.16f, 6), At({0, 0.16f, 0}, {1, 0.7f, 1}));
            },
            kWhite, {}, {0, -0.03f, 0}};
}
PartDef Mace() {
    return {"Mace", kSteel,
            [](Mesh& m) {
                m.Append(*Ball(0.08f, 5), At({0, 0.36f, 0}));
                // Six spikes round the ball in the swing's plane, two to a spindle run
                // through it.
                auto spikes = Spindle(0.13f, 0.04f);
                for (int i = 0; i < 3; ++i)
                    m.Append(*spikes, Turn(At({0, 0.36f, 0}), 60.0f * static_cast<float>(i), {0, 0, 1}));
            },
            kWood, [](Mesh& m) { m.Append(*Shaft(0.04f, 0.36f), At({0, 0.12f, 0})); }, {0.02f, 0, 0.04f},
            {20, 0, 0}};
}
PartDef KingCrown() {
    PartDef d = Crown();
    d.name = "KingCrown";
    d.accent = kSky;
    d.scale = 1.25f;
    d.position = {0, -0.02f, 0};
    return d;
}

struct SkinDef {
    int order;
    Color color;
    float gloss;
    Bip bip;
    std::function<PartDef()> part;  // empty for Empty
};

EnemySprit MakeSkin(const SkinDef& d, int index) {
    EnemySprit s;
    s._order = d.order;
    s._mater = Material::Create("EnemySkin" + std::to_string(index), d.color);
    s._mater->glossiness = d.gloss;
    s._bip = d.part ? d.bip : Bip::Empty;
    s._bodyObj = d.part ? PartPrefab(d.part()) : nullptr;
    return s;
}

}  // namespace

std::vector<EnemySprit> BuildSkinTable() {
    // Laid out by kind of extra part, the way a designer fills it in; _order is the shop
    // position (tens: room to slot a skin in between), so the sorted table runs tier by
    // tier: 0-8 bright basics, 9-17 soft colours, 18-26 rich and shiny.
    const std::vector<SkinDef> defs = {
        // Head parts.
        {10, {0.18f, 0.45f, 0.90f, 1}, 0.2f, Bip::Head, Cap},
        {30, {0.98f, 0.80f, 0.12f, 1}, 0.2f, Bip::Head, PartyHat},
        {60, {0.58f, 0.32f, 0.85f, 1}, 0.2f, Bip::Head, Horns},
        {80, {0.25f, 0.74f, 0.30f, 1}, 0.2f, Bip::Head, Flower},
        {90, {0.45f, 0.70f, 1.00f, 1}, 0.25f, Bip::Head, Helmet},
        {110, {1.00f, 0.72f, 0.50f, 1}, 0.25f, Bip::Head, Crown},
        {130, {1.00f, 0.95f, 0.45f, 1}, 0.25f, Bip::Head, TopHat},
        {150, {0.75f, 0.62f, 1.00f, 1}, 0.25f, Bip::Head, WizardHat},
        {170, {0.45f, 0.92f, 0.70f, 1}, 0.25f, Bip::Head, Antenna},
        {180, {0.08f, 0.22f, 0.72f, 1}, 0.5f, Bip::Head, VikingHelmet},
        {200, {0.96f, 0.96f, 0.96f, 1}, 0.5f, Bip::Head, Halo},
        {220, {0.00f, 0.56f, 0.32f, 1}, 0.5f, Bip::Head, PropellerCap},
        {240, {0.92f, 0.60f, 0.55f, 1}, 0.6f, Bip::Head, ChefHat},
        {260, {0.32f, 0.20f, 0.62f, 1}, 0.6f, Bip::Head, KingCrown},
        // Arm parts.
        {20, {0.90f, 0.22f, 0.21f, 1}, 0.2f, Bip::Arm, Sword},
        {40, {1.00f, 0.55f, 0.10f, 1}, 0.2f, Bip::Arm, Shield},
        {70, {0.15f, 0.80f, 0.85f, 1}, 0.2f, Bip::Arm, Hammer},
        {100, {1.00f, 0.50f, 0.42f, 1}, 0.25f, Bip::Arm, Spear},
        {120, {0.78f, 0.52f, 0.28f, 1}, 0.25f, Bip::Arm, Axe},
        {160, {0.00f, 0.60f, 0.60f, 1}, 0.25f, Bip::Arm, Torch},
        {190, {0.80f, 0.82f, 0.86f, 1}, 0.7f, Bip::Arm, Trident},
        {210, {0.75f, 0.05f, 0.20f, 1}, 0.6f, Bip::Arm, GreatSword},
        {230, {1.00f, 0.78f, 0.00f, 1}, 0.8f, Bip::Arm, StarWand},
        {250, {0.22f, 0.22f, 0.26f, 1}, 0.5f, Bip::Arm, Mace},
        // Plain soldiers: the free first skin and one in each later tier.
        {0, {0.97f, 0.45f, 0.68f, 1}, 0.2f, Bip::Empty, {}},
        {50, {0.65f, 0.88f, 0.20f, 1}, 0.2f, Bip::Empty, {}},
        {140, {0.90f, 0.25f, 0.75f, 1}, 0.25f, Bip::Empty, {}},
    };
    std::vector<EnemySprit> table;
    table.reserve(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) table.push_back(MakeSkin(defs[i], defs[i].order / 10));
    return table;
}

}  // namespace game
