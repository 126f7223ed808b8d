#pragma once
// A texture drawn over the rectangle: a loaded texture or a render target (the shop's
// skin icons). `uvRect` picks the part of the texture shown, in 0..1 texture space.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::string texture;  // texture resource name, e.g. "Quillmar/RenderTexture/enemyIcon_3"
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
