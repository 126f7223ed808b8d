#pragma once
// A view of the scene. The renderer draws from the first active camera in creation
// order whose `depth` is highest.
//
// A camera with a targetTexture draws off screen instead, before each frame, into a
// texture of targetWidth x targetHeight pixels known by that name: a RawImage whose
// `texture` is the name shows it (the shop's turning preview unit). Such a camera is
// never the main one, and what it sees is drawn without the UI.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200;
    Color background{0.55f, 0.78f, 0.95f, 1};
    int depth = 0;
    bool orthographic = false;
    float orthographicSize = 5;
    std::string targetTexture;
    int targetWidth = 512;
    int targetHeight = 512;
    // World-to-clip matrix for a viewport with this aspect (width / height).
    glm::mat4 ViewProjection(float aspect) const;
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    // The world-space ray through a point of the reference screen (pixels, origin bottom-left).
    void ScreenRay(const Vector2& screen, float screenW, float screenH, Vector3* origin, Vector3* dir) const;
    Vector2 WorldToScreen(const Vector3& world, float screenW, float screenH) const;
    // How many pixels of a picture screenH pixels tall one world unit spans at `depth`
    // along the view (in front of the camera; 0 at or behind it).
    float PixelsPerUnit(float depth, float screenH) const;
    static Camera* Main();  // the camera the renderer uses now, or nullptr
};

class Light : public Component {
public:
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.47f, 0.55f, 1};
    // Directional: shines along the object's forward direction.
    // Shadows fall on the floor, the plane y = shadowFloorHeight: what stands above it
    // and casts shadows darkens the receivers there to shadowShade of their colour.
    float shadowFloorHeight = 0;
    float shadowShade = 0.6f;
};

}  // namespace engine
