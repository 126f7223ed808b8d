#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

glm::mat4 Camera::View() const {
    // The camera looks along its object's forward (+z) with +x to the right of the
    // picture; GL's eye space looks down -z, hence the flip of z after the inverse pose.
    const Transform* t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::Projection(float aspect) const {
    if (!(aspect > 0)) aspect = 1;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::ViewProjection(float aspect) const { return Projection(aspect) * View(); }

float Camera::PixelsPerUnit(float depth, float screenH) const {
    if (orthographic) return orthographicSize > 0 ? screenH / (2 * orthographicSize) : 0;
    if (!(depth > 0)) return 0;
    return screenH / (2 * depth * std::tan(glm::radians(fieldOfView) * 0.5f));
}

void Camera::ScreenRay(const Vector2& screen, float screenW, float screenH, Vector3* origin, Vector3* dir) const {
    const glm::mat4 inv = glm::inverse(ViewProjection(screenW / screenH));
    const float x = 2 * screen.x / screenW - 1, y = 2 * screen.y / screenH - 1;
    glm::vec4 nearP = inv * glm::vec4(x, y, -1, 1);
    glm::vec4 farP = inv * glm::vec4(x, y, 1, 1);
    const Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
    if (origin) *origin = a;
    if (dir) *dir = glm::normalize(b - a);
}

Vector2 Camera::WorldToScreen(const Vector3& world, float screenW, float screenH) const {
    const glm::vec4 clip = ViewProjection(screenW / screenH) * glm::vec4(world, 1);
    // A point on the camera plane has no picture position; keep it finite.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    return {(clip.x / w + 1) * 0.5f * screenW, (clip.y / w + 1) * 0.5f * screenH};
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
        if (c->targetTexture.empty() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace engine
