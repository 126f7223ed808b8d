#pragma once
// A UTF-8 text drawn in the rectangle (Chinese and Latin alike, one font).
//
// The renderer breaks lines at '\n' and, with `wrap`, at the rectangle's width; it
// places the block by `alignment`, draws an outline of `outlineWidth` pixels in
// `outlineColor` when the width is above 0, and overflows rather than cuts.
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;
    int fontSize = 28;  // pixels of the reference layout
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    Color outlineColor{0, 0, 0, 0.5f};
    float outlineWidth = 0;  // pixels; 0: no outline
    float lineSpacing = 1;   // multiple of the font's line height
    bool wrap = true;
    // Best fit: above 0, a text too large for its rectangle is drawn at the largest size
    // from fontSize down to this one at which it fits, on its own lines (it does not
    // wrap); a line still too wide at this size is cut and ends in "…".
    int minFontSize = 0;

    // What the renderer draws in a rectangle of `box` size: the text and the size as they
    // are, unless best fit shrinks or cuts them.
    struct Fit {
        std::string text;
        int fontSize = 0;
    };
    const Fit& Fitted(const Vector2& box) const;

    // The size the text needs unwrapped: the measurer's answer when the renderer has
    // installed one, the estimate otherwise.
    Vector2 PreferredSize() const;
    // Without a font: a narrow character 0.55 font size wide, a wide one (CJK, full
    // width, emoji) 1 font size; lines 1.2 font sizes apart; plus the outline.
    static Vector2 EstimateSize(const Text& t);

    // The renderer installs a measurer working from the real font; nullptr removes it.
    using Measurer = std::function<Vector2(const Text&)>;
    static void SetMeasurer(Measurer m);

private:
    // The last fit, worked out again only when the text, its sizes or its box change.
    mutable Fit fit_;
    mutable std::string fitFor_;
    mutable Vector2 fitBox_{-1, -1};
    mutable int fitSize_ = -1, fitMin_ = -1;
    mutable bool fitMeasured_ = false;
};

}  // namespace engine
