/*
 * Answers a text's size through one measurer shared by all Text objects, or by a font-free
 * estimate when none is set.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/io/Utf8.h"

namespace engine {

namespace {
Text::Measurer& MeasurerSlot() {
    static Text::Measurer m;
    return m;
}
}  // namespace

void Text::SetMeasurer(Measurer m) { MeasurerSlot() = std::move(m); }

Vector2 Text::PreferredSize() const {
    if (const auto& m = MeasurerSlot()) return m(*this);
    return EstimateSize(*this);
}

Vector2 Text::EstimateSize(const Text& t) {
    const float size = static_cast<float>(std::max(t.fontSize, 0));
    float widest = 0, line = 0;
    int lines = 1;
    for (char32_t c : Utf8Decode(t.text)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += size * (IsWideCharacter(c) ? 1.0f : 0.55f);
    }
    // The last line has no '\n' after it, so it is counted here.
    widest = std::max(widest, line);
    const float outline = 2 * std::max(t.outlineWidth, 0.0f);
    // "ab" at font size 20, spacing 1, no outline: 22 wide, 24 high.
    return {widest + outline, lines * size * 1.2f * t.lineSpacing + outline};
}

}  // namespace engine
