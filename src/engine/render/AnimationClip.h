#pragma once
// A looping or one-shot movement of some parts of a model, played by an Animator. Each
// track moves one descendant of the animator's object, named by its path ("Body/ArmR"),
// through keys that are offsets from that part's rest pose: a position added to it (in
// its parent's space), a rotation (Euler degrees) after its own, a scale multiplied into
// it. So one clip fits every
// copy of a model whatever its size, and parts no track names keep their rest pose.
//
//   auto run = std::make_shared<AnimationClip>("Run", 0.5f, true);
//   run->Track("Body/ArmR").Key(0, {}, {40, 0, 0}).Key(0.25f, {}, {-40, 0, 0}).Key(0.5f, {}, {40, 0, 0});
//
// Between keys the values are blended linearly; before the first key and after the last
// they hold. A looping clip wraps its time round `length`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AnimationClip {
public:
    struct Keyframe {
        float time = 0;
        Vector3 position{0, 0, 0};
        Vector3 euler{0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    // An offset from the rest pose: what a track gives at one moment.
    struct Offset {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    struct TrackKeys {
        std::string path;
        std::vector<Keyframe> keys;  // by time
        // Adds a key, keeping the keys in time order.
        TrackKeys& Key(float time, const Vector3& position, const Vector3& euler = Vector3(0),
                       const Vector3& scale = Vector3(1));
    };

    AnimationClip(std::string name, float length, bool loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<TrackKeys>& tracks() const { return tracks_; }

    // The track for a path, made empty the first time it is asked for.
    TrackKeys& Track(const std::string& path);
    // The offset of track `index` at `time` seconds into the clip.
    Offset Sample(size_t index, float time) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<TrackKeys> tracks_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
