#pragma once
// The smallest field units play on: a floor tagged "Ground" (10 by 20), the centre wall
// with CenterWall, the roster with a four-skin table, a match manager set up by hand (no
// data object needed: its Awake never runs), the audio player and a floating-text
// template. Clips come from a temp asset root, so the null device records what sounded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/ParticleBurst.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"
#include "game/Engine.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/field/EffectScore.h"
#include "game/platform/AudioManager.h"
#include "TestFolders.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"

namespace game::testing {

class UnitFixture : public ::testing::Test {
protected:
    // Skin ids of the fixture's table (after sorting).
    static constexpr int kSkinRed = 0;    // player's skin, a part on the head
    static constexpr int kSkinBlue = 1;   // opponent's skin, a part on the arm
    static constexpr int kSkinPlain = 2;  // Empty
    static constexpr int kSkinHat = 3;    // another head part

    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(&platform);
        engine::SetLogQuiet(true);
        UseSoundRoot();

        GameObject* floor = GameObject::Create("Ground");
        floor->SetTag("Ground");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 20));

        GameObject* wallObj = GameObject::Create("CenterWall");
        wallObj->SetTag("Wall");
        wallObj->transform()->SetPosition(Vector3(0, 0.55f, 0));
        auto* wallBody = wallObj->AddComponent<Rigidbody>();
        wallBody->SetKinematic(true);
        wallCollider = wallObj->AddComponent<BoxCollider>();
        wallCollider->SetSize(Vector3(10, 1.1f, 0.8f));
        wall = wallObj->AddComponent<CenterWall>();

        GameObject* rosterObj = GameObject::Create("EnemyManager");
        engine::Engine::Get().BeginBuild();
        roster = rosterObj->AddComponent<EnemyManager>();
        roster->_enemySprits = {
            Skin(30, Color(0.1f, 0.9f, 0.1f), EnemySprit::EnumBip::Head, PartPrefab("Hat")),
            Skin(0, Color(0.9f, 0.1f, 0.1f), EnemySprit::EnumBip::Head, PartPrefab("Crest")),
            Skin(20, Color(0.5f, 0.5f, 0.5f), EnemySprit::EnumBip::Empty, nullptr),
            Skin(10, Color(0.1f, 0.1f, 0.9f), EnemySprit::EnumBip::Arm, PartPrefab("Blade")),
        };
        engine::Engine::Get().EndBuild();

        GameObject* sound = GameObject::Create("AudioManager");
        auto* source = sound->AddComponent<AudioSource>();
        sound->AddComponent<AudioManager>()->SoundPlayer = source;

        // The match manager, without its Awake (which would read the save and tables).
        GameObject* gmObj = GameObject::Create("GameManager");
        gmObj->SetActive(false);
        gm = gmObj->AddComponent<GameManager>();
        gm->EffectScorePrefab = TextPrefab();
        gm->isPause = false;
        gm->P_My.mEnemyID = kSkinRed;
        gm->P_Then.mEnemyID = kSkinBlue;
        GameManager::Instance = gm;

        prefab = BuildEnemyPrefab();
        Step();  // a first frame: the clock and the step length are set
        platform.nullAudio().clear();
    }

    void TearDown() override {
        GameManager::Instance = nullptr;
        engine::FrameLoop::Reset();
        engine::FrameLoop::SetPlatform(nullptr);
        engine::SetLogQuiet(false);
    }

    Enemy* Spawn(bool isMy, const Vector3& at, bool big = false) {
        auto* e = ObjectPool::Current().Spawn<Enemy>(prefab, at, IdentityRotation());
        e->SetIsMy(isMy, big, -1);
        return e;
    }
    // Out of Idle the way the idle timer does it, without stepping the world.
    static void Release(Enemy* e) {
        e->_idelTime = Time::time() - 1.0f;
        e->EnemyAI();
    }
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Frame(Time::kFixedDeltaTime);
    }
    Collision TouchWall() const { return Collision{wall->gameObject(), wallCollider, 0}; }
    static Collision Touch(Enemy* other) {
        return Collision{other->gameObject(), other->gameObject()->GetComponent<Collider>(), 0};
    }

    // Floating texts on show with this text.
    std::vector<EffectScore*> Texts(const std::string& text) const {
        std::vector<EffectScore*> out;
        for (auto* t : engine::Engine::Get().FindObjectsOfType<EffectScore>())
            if (t->_txtScore && t->_txtScore->text == text) out.push_back(t);
        return out;
    }
    long Sounds(const std::string& name) {
        const auto& played = platform.nullAudio().played();
        return std::count(played.begin(), played.end(), std::string(AudioManager::PATH_SOUND) + name);
    }
    static bool Listed(const std::vector<Enemy*>& list, const Enemy* e) {
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    engine::HeadlessPlatform platform;
    GameManager* gm = nullptr;
    CenterWall* wall = nullptr;
    BoxCollider* wallCollider = nullptr;
    EnemyManager* roster = nullptr;
    const Prefab* prefab = nullptr;

private:
    static EnemySprit Skin(int order, Color c, EnemySprit::EnumBip bip, const Prefab* part) {
        EnemySprit s;
        s._order = order;
        s._mater = Material::Create("Skin" + std::to_string(order), c);
        s._bip = bip;
        s._bodyObj = part;
        return s;
    }
    static const Prefab* PartPrefab(const std::string& name) {
        const std::string key = "Test/Part/" + name;
        if (const Prefab* p = PrefabLibrary::Get(key)) return p;
        auto mat = Material::Create(name, Color(1, 1, 0));
        Prefab* p = PrefabLibrary::Register(key, [name, mat] {
            GameObject* g = GameObject::Create(name);
            g->AddComponent<MeshRenderer>()->sharedMaterial = mat;
            return g;
        });
        p->localPosition = Vector3(0, 0.1f, 0.05f);
        p->localRotation = Euler(0, 0, 15);
        p->localScale = Vector3(0.8f);
        p->sharedMaterial = mat;
        return p;
    }
    static const Prefab* TextPrefab() {
        if (const Prefab* p = PrefabLibrary::Get("Test/EffectScore")) return p;
        return PrefabLibrary::Register("Test/EffectScore", [] {
            GameObject* g = GameObject::Create("EffectScore");
            GameObject* label = GameObject::Create("Text", g);
            auto* text = label->AddComponent<engine::Text>();
            g->AddComponent<EffectScore>()->_txtScore = text;
            return g;
        });
    }
    // The real clip when the game ships one, else a stand-in in a temp asset root.
    void UseSoundRoot() {
        if (engine::Resources::FindFile("Quillmar/sound/EnemyOver", {".wav", ".ogg"})) return;
        std::filesystem::create_directories(soundRoot / "Quillmar/sound");
        std::ofstream(soundRoot / "Quillmar/sound/EnemyOver.wav", std::ios::binary) << "RIFF";
        assetRoot.Set(soundRoot.path());
    }
    testing_support::TempFolder soundRoot{"quillmar-units"};
    testing_support::AssetRootScope assetRoot;
};

}  // namespace game::testing
