// The tutorial's lesson, played by the assist player in the real game scene: the mask
// lights the player's half with its tower (and the guided pad in the pad lesson) and no
// sky under the field, and the lesson text and its close button cover no unit, no wall
// and no pad.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/core/CenterWall.h"
#include "game/field/DJ.h"
#include "game/field/DJManager.h"
#include "game/core/SceneValues.h"
#include "game/ui/HelpFrame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReady.h"
#include "game/units/Enemy.h"

namespace game::testing {
namespace {

using engine::Rect;
using engine::RectTransform;

class TutorialMaskTest : public SceneFixture {
protected:
    // Plays the lesson until its close button is up.
    bool UntilLesson() {
        UIManager::Instance->SetMenuIndex(UIManager::EnumMenu::Ready);
        UIReady* ready = UIReady::Instance;
        for (int i = 0; i < 1500; ++i) {
            Step();
            if (ready->_HelpCloseButton && ready->_HelpCloseButton->gameObject()->activeInHierarchy()) return true;
        }
        return false;
    }
    // A field point on the reference screen (pixels, origin lower left).
    Vector2 Seen(const Vector3& world) {
        return gm->cameraGame->WorldToScreen(world, 1080, 1920);
    }
    // The lit window: the hole between the mask's four dark pieces.
    Rect Lit() {
        engine::Transform* mask = UIReady::Instance->_HelpMask->gameObject()->transform();
        const Rect top = RectTransform::Of(mask->GetChild(0)->gameObject())->ScreenRect();
        const Rect bottom = RectTransform::Of(mask->GetChild(1)->gameObject())->ScreenRect();
        const Rect left = RectTransform::Of(mask->GetChild(2)->gameObject())->ScreenRect();
        const Rect right = RectTransform::Of(mask->GetChild(3)->gameObject())->ScreenRect();
        return Rect::MinMax(left.xMax(), bottom.yMax(), right.xMin(), top.yMin());
    }
};

TEST_F(TutorialMaskTest, EachLessonLightsWhatItIsAboutAndCoversNothingOfTheMatch) {
    for (int lesson = 0; lesson < 3; ++lesson) {
        SCOPED_TRACE(lesson + 1);
        LoadScene(lesson, 0, 7);
        ASSERT_TRUE(UntilLesson());
        UIReady* ready = UIReady::Instance;
        const Rect lit = Lit();
        const float wallZ = CenterWall::Instance->transform()->position().z;
        std::vector<Vector3> lightMe = {scene::kMyTowerPosition, scene::kMyTowerPosition + Vector3(0, 2, 0),
                                        Vector3(-gm->MAP_WIDE, 0, -gm->MAP_HIGHT), Vector3(gm->MAP_WIDE, 0, -gm->MAP_HIGHT),
                                        Vector3(-gm->MAP_WIDE, 0, wallZ), Vector3(gm->MAP_WIDE, 0, wallZ)};
        std::vector<Vector3> pads;
        for (const DJ* pad : DJManager::Instance->DJList) pads.push_back(pad->transform()->position());
        if (lesson == 2) {
            EXPECT_FALSE(pads.empty()) << "the pad lesson has its guided pad";
        }
        for (const Vector3& p : pads)
            if (p.z < wallZ) lightMe.push_back(p);
        for (const Vector3& p : lightMe) EXPECT_TRUE(lit.Contains(Seen(p))) << p.x << "," << p.y << "," << p.z;
        // Under the field's end little is lit: the tower's foot, not a band of sky.
        EXPECT_GT(lit.yMin(), Seen(Vector3(0, 0, -gm->MAP_HIGHT - 2.0f)).y);

        // Nothing of the match under the lesson text or its button.
        std::vector<Vector3> things;
        for (auto* list : {&EnemyManager::Instance->MyEnemyList, &EnemyManager::Instance->ThenEnemyList})
            for (const Enemy* e : *list) {
                things.push_back(e->transform()->position());
                things.push_back(e->transform()->position() + Vector3(0, 1.2f, 0));
            }
        for (const float x : {-gm->MAP_WIDE, 0.0f, gm->MAP_WIDE})
            for (const float dz : {-0.5f, 0.5f}) things.push_back(Vector3(x, 1.0f, wallZ + dz));
        for (const Vector3& p : pads) things.push_back(p);
        ASSERT_GT(things.size(), 6u);
        for (const auto* part : {static_cast<const engine::Component*>(ready->_HelpText),
                                 static_cast<const engine::Component*>(ready->_HelpCloseButton)}) {
            const Rect r = RectTransform::Of(part->gameObject())->ScreenRect();
            for (const Vector3& p : things)
                EXPECT_FALSE(r.Contains(Seen(p))) << part->gameObject()->name() << " covers " << p.x << "," << p.y << ","
                                                  << p.z;
        }
        TearDown();
    }
}

}  // namespace
}  // namespace game::testing
