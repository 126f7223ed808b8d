#pragma once
// Writes what the frame draws as a JSON file, for the rebuild of the match scene in
// another engine (bench/godot/): the camera, the light, every mesh drawn (once each, in
// the mesh its renderer picks at this window's size), every renderer with its world
// matrix and look, the units with their parts, the blob shadows, the lines and the
// overlay UI as rectangles and texts on the 1080 x 1920 layout.
//
// The other engine is right-handed and ours is left-handed (forward is +z), so every
// position, normal and matrix is written with z mirrored (S M S for a matrix, S =
// diag(1, 1, -1)). Our camera mirrors z itself, so a triangle arrives on screen with the
// same winding in both (clockwise for outward faces, which both cull by): the indices
// stay as they are.
// The UI is written with y growing downwards, as 2D engines lay out.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scene_dump {

using nlohmann::json;

inline json Vec(const engine::Vector3& v) { return {v.x, v.y, -v.z}; }
inline json Col(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
// Column-major 3x4 (basis x, y, z, origin) of S M S.
inline json Mat(const glm::mat4& m) {
    glm::mat4 s(1);
    s[2][2] = -1;
    const glm::mat4 g = s * m * s;
    return {g[0][0], g[0][1], g[0][2], g[1][0], g[1][1], g[1][2], g[2][0], g[2][1], g[2][2], g[3][0], g[3][1], g[3][2]};
}

inline json MeshJson(const engine::Mesh& m) {
    json pos = json::array(), nrm = json::array(), col = json::array(), idx = json::array();
    for (const auto& p : m.positions) pos.insert(pos.end(), {p.x, p.y, -p.z});
    for (const auto& n : m.normals) nrm.insert(nrm.end(), {n.x, n.y, -n.z});
    for (const auto& c : m.colors) col.insert(col.end(), {c.r, c.g, c.b, c.a});
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    return {{"name", m.name}, {"positions", pos}, {"normals", nrm}, {"colors", col}, {"indices", idx}};
}

inline std::string PicturePath(const std::string& name) {
    if (name.empty()) return "";
    auto file = engine::Resources::FindFile(name, {".png"});
    return file ? std::filesystem::absolute(*file).string() : "";
}

// `boxHeight`: the frame's box in pixels (it picks the far stand-ins as the renderer does).
inline void Write(const std::string& path, int boxHeight) {
    using namespace engine;
    json out;
    Camera* cam = Camera::Main();
    if (!cam) return;
    out["camera"] = {{"matrix", Mat(cam->transform()->localToWorldMatrix())}, {"fov", cam->fieldOfView},
                     {"near", cam->nearClip},   {"far", cam->farClip},
                     {"background", Col(cam->background)}};
    if (Light* light = Engine::Get().FindObjectOfType<Light>()) {
        const Color c = light->color;
        out["light"] = {{"direction", Vec(glm::normalize(light->transform()->forward()))},
                        {"color", {c.r * light->intensity, c.g * light->intensity, c.b * light->intensity}},
                        {"ambient", Col(light->ambient)},
                        {"shade", light->shadowShade},
                        {"floor", light->shadowFloorHeight}};
    }
    const Vector3 camPos = cam->transform()->position();
    const Vector3 camFwd = cam->transform()->forward();
    const float perUnitAtOne = cam->PixelsPerUnit(1, static_cast<float>(boxHeight));
    std::map<const Mesh*, int> meshIds;
    // Units by their root object, numbered as met.
    std::map<const Transform*, int> unitIds;
    auto unitId = [&](const Transform* root) {
        return unitIds.emplace(root, static_cast<int>(unitIds.size())).first->second;
    };
    json meshes = json::array(), renderers = json::array();
    for (MeshRenderer* mr : Engine::Get().FindObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled || !mr->mesh || mr->mesh->indices.empty()) continue;
        const Material* mat = mr->sharedMaterial.get();
        const Color colour = mat ? mat->color : Color::White();
        if (colour.a <= 0.002f) continue;
        const glm::mat4 model = mr->transform()->localToWorldMatrix();
        const MeshPtr* chosen = &mr->mesh;
        if (mr->farBelowPixels > 0) {
            const Vector3 centre(model * glm::vec4((mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f, 1));
            const float depth = glm::dot(centre - camPos, camFwd);
            const float span = glm::length(Vector3(model * glm::vec4(mr->mesh->boundsMax - mr->mesh->boundsMin, 0)));
            const float perUnit = cam->orthographic ? perUnitAtOne : perUnitAtOne / std::max(depth, 1e-3f);
            chosen = &mr->MeshFor(span * perUnit);
            if (!*chosen || (*chosen)->indices.empty()) continue;
        }
        auto [it, added] = meshIds.emplace(chosen->get(), static_cast<int>(meshIds.size()));
        if (added) meshes.push_back(MeshJson(**chosen));
        // A unit's parts are written with their unit: the rebuild moves them with it.
        Transform* root = mr->transform()->root();
        const bool unit = root->gameObject()->CompareTag("Enemy");
        json r = {{"mesh", it->second},
                  {"matrix", Mat(model)},
                  {"color", Col(colour)},
                  {"unlit", mat && mat->unlit},
                  {"gloss", mat ? mat->glossiness : 0.2f},
                  {"texture", mat ? PicturePath(mat->texture) : ""},
                  {"castShadows", mr->castShadows},
                  {"receiveShadows", mr->receiveShadows},
                  {"object", mr->gameObject()->name()}};
        if (unit) {
            r["unit"] = unitId(root);
            r["unitMatrix"] = Mat(root->localToWorldMatrix());
        }
        renderers.push_back(r);
    }
    out["meshes"] = meshes;
    out["renderers"] = renderers;

    json blobs = json::array();
    for (BlobShadow* bs : Engine::Get().FindObjectsOfType<BlobShadow>()) {
        if (!bs->enabled || bs->CurrentOpacity() <= 0.003f) continue;
        Transform* root = bs->transform()->root();
        blobs.push_back({{"position", Vec(bs->transform()->position())},
                         {"ground", bs->groundHeight},
                         {"radius", bs->radius},
                         {"opacity", bs->CurrentOpacity()},
                         {"unit", root->gameObject()->CompareTag("Enemy") ? unitId(root) : -1}});
    }
    out["blobs"] = blobs;

    json lines = json::array();
    for (LineRenderer* lr : Engine::Get().FindObjectsOfType<LineRenderer>()) {
        if (!lr->enabled || lr->positions().size() < 2) continue;
        json pts = json::array();
        for (const auto& p : lr->positions()) pts.push_back(Vec(p));
        lines.push_back({{"points", pts},
                         {"startWidth", lr->startWidth},
                         {"endWidth", lr->endWidth},
                         {"startColor", Col(lr->startColor)},
                         {"endColor", Col(lr->endColor)}});
    }
    out["lines"] = lines;

    // The UI: each graphic's four corners on the reference layout (world-space canvases
    // through the camera), its colour, picture and text.
    const Vector2 ref = Canvas::ReferenceSize();
    const glm::mat4 viewProj = cam->ViewProjection(ref.x / ref.y);
    json ui = json::array();
    for (const Canvas::DrawItem& item : Canvas::CollectDrawList()) {
        Graphic* g = item.graphic;
        RectTransform* rt = g ? g->rectTransform() : nullptr;
        if (!rt) continue;
        const Color c = g->DrawColor();
        if (c.a <= 0.002f) continue;
        const bool world = !item.overlay();
        glm::mat4 m = rt->CanvasMatrix();
        if (world) m = item.rootCanvas->PixelToWorld() * m;
        Rect r = rt->rect();
        json e = {{"color", Col(c)}};
        float u1 = 1;
        if (auto* img = dynamic_cast<Image*>(g)) {
            e["kind"] = "image";
            e["picture"] = PicturePath(img->sprite);
            if (img->type == Image::Type::Filled && img->fillMethod == Image::FillMethod::Horizontal) {
                if (img->fillAmount() <= 0) continue;
                r.width *= img->fillAmount();
                u1 = img->fillAmount();
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            e["kind"] = "image";
            e["picture"] = PicturePath(raw->texture);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->fontSize <= 0 || text->text.empty()) continue;
            const Text::Fit& fit = text->minFontSize > 0 ? text->Fitted(r.size()) : Text::Fit{text->text, text->fontSize};
            e["kind"] = "text";
            e["text"] = fit.text;
            e["size"] = fit.fontSize;
            e["align"] = static_cast<int>(text->alignment);
            e["outline"] = text->outlineWidth > 0 ? text->outlineWidth : 0;
            e["outlineColor"] = Col(text->outlineColor);
        } else {
            continue;
        }
        json corners = json::array();
        const Vector2 local[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
        for (const Vector2& p : local) {
            glm::vec4 q = m * glm::vec4(p.x, p.y, 0, 1);
            if (world) {
                q = viewProj * q;
                q /= q.w;
                q = glm::vec4((q.x * 0.5f + 0.5f) * ref.x, (q.y * 0.5f + 0.5f) * ref.y, 0, 1);
            }
            corners.insert(corners.end(), {q.x, ref.y - q.y});
        }
        e["corners"] = corners;
        e["u1"] = u1;
        ui.push_back(e);
    }
    out["ui"] = ui;
    std::ofstream(path) << out.dump();
}

}  // namespace scene_dump
