#pragma once
// A surface look shared by renderers: a colour (alpha below 1 draws translucent), an
// optional texture by resource name, and an unlit switch for effects and markers.
// Materials are shared objects: changing one changes every renderer that uses it.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name = "Material", Color c = Color::White()) : name(std::move(name)), color(c) {}
    std::string name;
    Color color;
    std::string texture;     // resource name of a picture, empty for none
    bool unlit = false;      // effects, markers and lines ignore lighting
    float glossiness = 0.2f;
    static std::shared_ptr<Material> Create(const std::string& name, Color c) {
        return std::make_shared<Material>(name, c);
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
