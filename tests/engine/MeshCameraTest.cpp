// Shapes, camera projection, particle bursts and blob shadows: the parts of drawing that
// need no window.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Every triangle must turn counter-clockwise towards the side its vertex normals face
// (outwards), or lighting and shadows come out inside out; and none may be empty (no
// area), since each one costs the renderer whether it shows or not.
void ExpectOutwardWinding(const Mesh& m, const char* what) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    int bad = 0, checked = 0, empty = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        const Vector3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-7f) {
            ++empty;
            continue;
        }
        const Vector3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        ++checked;
        if (glm::dot(face, n) <= 0) ++bad;
    }
    EXPECT_GT(checked, 0) << what;
    EXPECT_EQ(empty, 0) << what << ": " << empty << " triangles without area";
    EXPECT_EQ(bad, 0) << what << ": " << bad << " of " << checked << " triangles face inwards";
}

}  // namespace

TEST(MeshTest, ShapesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"box", Mesh::Box({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"sphere", Mesh::Sphere(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cone", Mesh::Cone(1, 2), {-1, -1, -1}, {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.5f, 3), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"quad", Mesh::Quad({4, 6}), {-2, 0, -3}, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.mesh->positions.empty());
        EXPECT_EQ(c.mesh->uvs.size(), c.mesh->positions.size());
        for (unsigned i : c.mesh->indices) ASSERT_LT(i, c.mesh->positions.size());
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.mesh->boundsMin[k], c.min[k], 0.02f);
            EXPECT_NEAR(c.mesh->boundsMax[k], c.max[k], 0.02f);
        }
        ExpectOutwardWinding(*c.mesh, c.name);
    }
    // A capsule shorter than its two caps is a ball, not something inside out.
    auto squat = Mesh::Capsule(0.5f, 0.2f);
    EXPECT_NEAR(squat->boundsMax.y, 0.5f, 0.02f);
    ExpectOutwardWinding(*squat, "squat capsule");
}

TEST(MeshTest, AppendPlacesPartsTintsThemAndKeepsMirroredPartsOutward) {
    Mesh model;
    const auto box = Mesh::Box({1, 1, 1});
    model.Append(*box, glm::translate(glm::mat4(1), Vector3(0, 2, 0)));
    const unsigned before = model.revision;
    // A mirrored copy (negative x scale), tinted red, as a left arm built from a right one.
    const glm::mat4 mirror = glm::scale(glm::translate(glm::mat4(1), Vector3(3, 0, 0)), Vector3(-1, 1, 1));
    model.Append(*box, mirror, Color(1, 0, 0, 1));
    EXPECT_GT(model.revision, before);
    EXPECT_EQ(model.positions.size(), 2 * box->positions.size());
    EXPECT_EQ(model.colors.size(), model.positions.size());
    EXPECT_EQ(model.colors.front(), Color::White());
    EXPECT_EQ(model.colors.back(), Color(1, 0, 0, 1));
    EXPECT_NEAR(model.boundsMin.y, -0.5f, 1e-5f);
    EXPECT_NEAR(model.boundsMax.y, 2.5f, 1e-5f);
    EXPECT_NEAR(model.boundsMax.x, 3.5f, 1e-5f);
    ExpectOutwardWinding(model, "combined model");
}

class CameraTest : public EngineTest {};

TEST_F(CameraTest, MainIsTheActiveCameraWithTheHighestDepthFirstCreatedOnTies) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    auto* c = GameObject::Create("C")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), a);  // all at depth 0: the first made
    b->depth = 2;
    c->depth = 2;
    EXPECT_EQ(Camera::Main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), c);
    GameObject* parent = GameObject::Create("Rig");
    c->transform()->SetParent(parent->transform());
    parent->SetActive(false);  // inactive in its hierarchy
    EXPECT_EQ(Camera::Main(), a);
}

// What a thing spans on screen picks between a renderer's mesh and its far stand-in.
TEST_F(CameraTest, OnScreenSizePicksTheFarStandIn) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->fieldOfView = 90;  // at depth d the picture is 2d units tall
    EXPECT_NEAR(cam->PixelsPerUnit(5, 1000), 100, 1e-3f);
    EXPECT_EQ(cam->PixelsPerUnit(-1, 1000), 0);  // behind the camera
    // The same span on screen with a matching projection: a unit box at depth 5.
    const glm::mat4 vp = cam->ViewProjection(1);
    const glm::vec4 a = vp * glm::vec4(0, 0, 5, 1), b = vp * glm::vec4(0, 1, 5, 1);
    EXPECT_NEAR((b.y / b.w - a.y / a.w) * 0.5f * 1000, 100, 0.5f);
    cam->orthographic = true;
    cam->orthographicSize = 4;
    EXPECT_NEAR(cam->PixelsPerUnit(50, 800), 100, 1e-3f);

    MeshRenderer* r = GameObject::Create("Unit")->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Box({1, 1, 1});
    EXPECT_EQ(r->MeshFor(1), r->mesh);  // no stand-in asked for
    r->farMesh = Mesh::Box({1, 1, 1});
    r->farBelowPixels = 64;
    EXPECT_EQ(r->MeshFor(63), r->farMesh);
    EXPECT_EQ(r->MeshFor(64), r->mesh);
    r->farMesh = nullptr;  // left out when small
    EXPECT_EQ(r->MeshFor(10), nullptr);
}

TEST_F(CameraTest, ProjectionAndScreenRayAgree) {
    GameObject* g = GameObject::Create("Cam");
    auto* cam = g->AddComponent<Camera>();
    g->transform()->SetPosition({0, 14, -16});
    g->transform()->LookAt({0, 0, 0});
    const float W = 1080, H = 1920;

    // The point looked at is in the middle of the picture; +x is on the right (the
    // player's right when the camera stands behind their end), +y goes up the screen.
    const Vector2 centre = cam->WorldToScreen({0, 0, 0}, W, H);
    EXPECT_NEAR(centre.x, W / 2, 0.5f);
    EXPECT_NEAR(centre.y, H / 2, 0.5f);
    EXPECT_GT(cam->WorldToScreen({2, 0, 0}, W, H).x, W / 2 + 10);
    EXPECT_GT(cam->WorldToScreen({0, 2, 0}, W, H).y, H / 2 + 10);
    EXPECT_GT(cam->WorldToScreen({0, 0, 5}, W, H).y, H / 2 + 10);  // farther up the field

    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const Vector3 p : {Vector3(3, 0, 4), Vector3(-4, 1, -6), Vector3(0.5f, 2, 9)}) {
            const Vector2 s = cam->WorldToScreen(p, W, H);
            Vector3 o, d;
            cam->ScreenRay(s, W, H, &o, &d);
            EXPECT_NEAR(glm::length(d), 1, 1e-4f);
            // The point lies on the ray.
            const Vector3 rel = p - o;
            const float along = glm::dot(rel, d);
            EXPECT_GT(along, 0);
            EXPECT_LT(glm::length(rel - d * along), 1e-2f) << "ortho " << ortho;
        }
    }
}

class ParticleBurstTest : public EngineTest {};

TEST_F(ParticleBurstTest, PlaysOnEachActivationAndDiesAfterItsLifetime) {
    GameObject* g = GameObject::Create("EffectDestory");
    g->transform()->SetPosition({1, 2, 3});
    auto* burst = g->AddComponent<ParticleBurst>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    std::vector<ParticleBurst::Particle> out;
    burst->Collect(0.1, out);
    ASSERT_EQ(out.size(), 10u);
    for (const auto& p : out) {
        EXPECT_LT(Distance(p.position, {1, 2, 3}), burst->speed * 0.1f + 0.1f);
        EXPECT_GT(p.size, 0);
    }
    const std::vector<ParticleBurst::Particle> first = out;

    Frame(0.3f);
    Frame(0.3f);
    out.clear();
    burst->Collect(Time::timeAsDouble(), out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(burst->isPlaying());

    // Shown again (a pooled effect): a fresh burst from now, flying other ways.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_TRUE(burst->isPlaying());
    out.clear();
    burst->Collect(Time::timeAsDouble() + 0.1, out);
    ASSERT_EQ(out.size(), 10u);
    int same = 0;
    for (size_t i = 0; i < out.size(); ++i) same += Distance(out[i].position, first[i].position) < 1e-4f;
    EXPECT_LT(same, 10);
}

TEST_F(ParticleBurstTest, LoopingKeepsEmittingUntilStopped) {
    GameObject* g = GameObject::Create("WallDust");
    auto* burst = g->AddComponent<ParticleBurst>();
    burst->loop = true;
    burst->count = 8;
    burst->lifetime = 0.4f;
    std::vector<ParticleBurst::Particle> out;
    for (double t : {1.0, 5.0, 20.0}) {
        out.clear();
        burst->Collect(t, out);
        EXPECT_EQ(out.size(), 8u) << t;
    }
    Frame(0.1f);
    burst->Stop();
    EXPECT_TRUE(burst->isPlaying());  // the last particles are still out
    out.clear();
    burst->Collect(Time::timeAsDouble() + 1.0, out);
    EXPECT_TRUE(out.empty());
    FrameLoop::RunFor(0.5f);
    EXPECT_FALSE(burst->isPlaying());
}

class BlobShadowTest : public EngineTest {};

TEST_F(BlobShadowTest, FadesAsItsObjectRises) {
    GameObject* g = GameObject::Create("Dice");
    auto* blob = g->AddComponent<BlobShadow>();
    blob->opacity = 0.5f;
    blob->fadeHeight = 4;
    const struct {
        float y, expected;
    } cases[] = {{0, 0.5f}, {2, 0.25f}, {4, 0}, {9, 0}, {-1, 0}};
    for (const auto& c : cases) {
        g->transform()->SetPosition({3, c.y, -2});
        EXPECT_NEAR(blob->CurrentOpacity(), c.expected, 1e-5f) << "at height " << c.y;
    }
}
