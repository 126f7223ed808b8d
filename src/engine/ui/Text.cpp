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

const Text::Fit& Text::Fitted(const Vector2& box) const {
    const bool measured = static_cast<bool>(MeasurerSlot());
    if (fitFor_ == text && fitBox_ == box && fitSize_ == fontSize && fitMin_ == minFontSize && fitMeasured_ == measured)
        return fit_;
    fitFor_ = text;
    fitBox_ = box;
    fitSize_ = fontSize;
    fitMin_ = minFontSize;
    fitMeasured_ = measured;
    fit_ = {text, fontSize};
    if (minFontSize <= 0 || fontSize <= minFontSize || text.empty()) return fit_;

    // A probe in the same style measures candidates as the renderer will draw them.
    Text probe;
    probe.bold = bold;
    probe.outlineWidth = outlineWidth;
    probe.lineSpacing = lineSpacing;
    auto fits = [&](const std::string& s, int size) {
        probe.text = s;
        probe.fontSize = size;
        const Vector2 need = probe.PreferredSize();
        return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
    };
    auto fitsAcross = [&](const std::string& s, int size) {
        probe.text = s;
        probe.fontSize = size;
        return probe.PreferredSize().x <= box.x + 0.5f;
    };
    if (fits(text, fontSize)) return fit_;
    // Widths grow about in step with the size: start from the size that step predicts,
    // then walk down to the first that really fits.
    probe.text = text;
    probe.fontSize = fontSize;
    const Vector2 full = probe.PreferredSize();
    const float ratio = std::min(full.x > 0 ? box.x / full.x : 1.0f, full.y > 0 ? box.y / full.y : 1.0f);
    int size = std::clamp(static_cast<int>(static_cast<float>(fontSize) * ratio) + 1, minFontSize, fontSize - 1);
    while (size > minFontSize && !fits(text, size)) --size;
    fit_.fontSize = size;
    if (fits(text, size)) return fit_;

    // At the smallest size: every line too wide loses characters from its end. (A box too
    // low for even the smallest size is left to overflow: cutting would not help.)
    const std::vector<char32_t> all = Utf8Decode(text);
    std::string out;
    std::vector<char32_t> cps;
    auto flush = [&] {
        if (!fitsAcross(Utf8Encode(cps), size)) {
            while (!cps.empty()) {
                cps.pop_back();
                while (!cps.empty() && cps.back() == U' ') cps.pop_back();
                std::vector<char32_t> cut = cps;
                cut.push_back(U'\u2026');
                if (fitsAcross(Utf8Encode(cut), size)) break;
            }
            cps.push_back(U'\u2026');
        }
        out += Utf8Encode(cps);
        cps.clear();
    };
    for (char32_t c : all) {
        if (c == U'\n') {
            flush();
            out += '\n';
        } else {
            cps.push_back(c);
        }
    }
    flush();
    fit_.text = out;
    return fit_;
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
