/*
 * Writes text and colour into the label, then lets a tween lift it 3 units from where it stands;
 * the end of that tween returns it to the pool.
 */
#include "game/field/EffectScore.h"

#include "engine/ui/Text.h"

namespace game {

EffectScore::EffectScore() { Expose("MoveOverCallback", [this] { MoveOverCallback(); }); }

// Steps by each lead byte's length: three ASCII letters give 3, one four-byte character gives 2. A
// cut-off last character still counts, and the loop ends.
int EffectScore::Utf16Length(const std::string& utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        size_t len = 1;
        if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
        }
        // Code points beyond the basic plane take a surrogate pair.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

void EffectScore::setInit(const std::string& _score, const Color& _color) {
    if (_txtScore) {
        _txtScore->text = _score;
        _txtScore->color = _color;
    }
    // Undoes the growth a long text may have left on this pooled object.
    transform()->SetLocalScale(Vector3(1, 1, 1));
    Ref<EffectScore> self(this);
    auto rise = DOLocalMove(transform(), transform()->localPosition() + Vector3(0, 3, 0), 0.6f);
    rise->SetEase(Ease::InOutSine).OnComplete([self] {
        if (self) self->MoveOverCallback();
    });
    if (Utf16Length(_score) > 4) DOScale(transform(), Vector3(2, 2, 2), 0.6f);
}

void EffectScore::MoveOverCallback() { ObjectPool::Current().Release(gameObject()); }

}  // namespace game
