/*
 * Holds a line's points and look as plain data and draws nothing itself. SetPositionCount has to
 * make room before SetPosition can fill the slots, while SetPositions replaces the whole list at
 * once.
 */
#pragma once
// A line through a list of world points, coloured from start to end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    // New slots start at the origin; a negative count empties the list.
    void SetPositionCount(int n) { points_.resize(static_cast<size_t>(n < 0 ? 0 : n), Vector3(0)); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPosition(int i, const Vector3& p) {
        if (i >= 0 && i < positionCount()) points_[static_cast<size_t>(i)] = p;
    }
    void SetPositions(const std::vector<Vector3>& pts) { points_ = pts; }
    // Unlike SetPosition, which ignores a bad index, this throws.
    Vector3 GetPosition(int i) const { return points_.at(static_cast<size_t>(i)); }
    const std::vector<Vector3>& positions() const { return points_; }

    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.25f;
    float endWidth = 0.25f;
    bool enabled = true;

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
