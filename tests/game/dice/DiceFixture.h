#pragma once
// A small field for the dice: a floor 10 x 20 tagged "Ground" centred on the origin, the
// center wall tagged "Wall", the roster with two skins, the match manager with the die,
// unit and floating-text templates, two idle towers, the audio player and the vibration
// bridge, on the headless platform. The save store and an asset root (the shipped tables
// and silent clips of the sounds the dice ask for) live in a temp folder. The match runs:
// no pause.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/io/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"
#include "game/Engine.h"
#include "game/core/CenterWall.h"
#include "game/core/GameManager.h"
#include "game/core/Tower.h"
#include "game/data/OnceData.h"
#include "game/dice/DicePlayer.h"
#include "game/field/EffectScore.h"
#include "game/platform/AudioManager.h"
#include "game/platform/JniAndroid.h"
#include "game/scenes/DicePrefab.h"
#include "game/scenes/EnemyPrefab.h"
#include "game/core/SceneValues.h"
#include "game/units/Enemy.h"
#include "TestFolders.h"
#include "game/units/EnemyManager.h"

namespace game::testing {

inline constexpr float kFloorWide = 10;
inline constexpr float kFloorLong = 20;
inline const Vector3 kMyTower{0, 1, -9};
inline const Vector3 kThenTower{0, 1, 9};
// The game scene's floor friction.
inline constexpr float kFloorFriction = 0.8f;
using scene::kWallHeight;
using scene::kWallThickness;

class DiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = temp_.path();
        shippedRoot_ = assetRoot_.saved();
        const auto assets = base_ / "assets";
        std::filesystem::create_directories(assets / "Quillmar/sound");
        std::filesystem::copy(shippedRoot_ / "Quillmar/Config", assets / "Quillmar/Config");
        for (const char* clip : {"DiceFire", "DiceMove", "DiceEnd", "EnemyOver"})
            std::ofstream(assets / "Quillmar/sound" / (std::string(clip) + ".wav"));
        assetRoot_.Set(assets);
        OnceData::SetStore(std::make_shared<engine::KeyValueStore>(base_ / "save"));
        engine::SetLogQuiet(true);
        BuildField(1);
    }
    void TearDown() override {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(nullptr);
        OnceData::SetStore(nullptr);
        engine::SetLogQuiet(false);
    }

    // A fresh world with the field, the random source seeded with `seed`.
    void BuildField(uint64_t seed) {
        FrameLoop::Reset();
        FrameLoop::SetPlatform(&platform_);
        Random::Seed(seed);
        platform_.nullAudio().clear();

        Engine::Get().BeginBuild();
        GameObject* floor = GameObject::Create("Ground");
        floor->SetTag("Ground");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        auto* floorBox = floor->AddComponent<BoxCollider>();
        floorBox->SetSize(Vector3(kFloorWide, 1, kFloorLong));
        floorBox->SetFriction(kFloorFriction);

        // Kinematic, spanning the field, as the game scene's wall.
        GameObject* wallObj = GameObject::Create("CenterWall");
        wallObj->SetTag("Wall");
        wallObj->transform()->SetPosition(Vector3(0, kWallHeight / 2, 0));
        wallObj->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* wallBox = wallObj->AddComponent<BoxCollider>();
        wallBox->SetSize(Vector3(kFloorWide, kWallHeight, kWallThickness));
        wallBox->SetFriction(0.2f);
        wall = wallObj->AddComponent<CenterWall>();

        roster = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        roster->_enemySprits.resize(2);
        roster->_enemySprits[0]._order = 0;
        roster->_enemySprits[0]._mater = Material::Create("Blue", Color(0.2f, 0.4f, 1.0f));
        roster->_enemySprits[1]._order = 1;
        roster->_enemySprits[1]._mater = Material::Create("Red", Color(1.0f, 0.25f, 0.2f));

        GameObject* audioObj = GameObject::Create("AudioManager");
        audioObj->AddComponent<AudioManager>()->SoundPlayer = audioObj->AddComponent<AudioSource>();
        jni = GameObject::Create("JniAndroid")->AddComponent<JniAndroid>();

        myTower = MakeTower("TowerMy", true, kMyTower);
        thenTower = MakeTower("TowerThen", false, kThenTower);

        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->DicePlayerPrefab = BuildDicePrefab();
        gm->enemyPrefab = BuildEnemyPrefab();
        gm->EffectScorePrefab = TextPrefab();
        gm->p1Trans = myTower;
        gm->p2Trans = thenTower;
        gm->_HelpMaterial = Material::Create("Help", Color::White());
        gm->isChinese = false;
        Engine::Get().EndBuild();

        gm->P_My.mEnemyID = 0;
        gm->P_Then.mEnemyID = 1;
        gm->isPause = false;
    }

    // One fixed step (one frame of 0.02 s).
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const auto before = Engine::Get().fixedStepCount();
            while (Engine::Get().fixedStepCount() == before) FrameLoop::Frame(Time::kFixedDeltaTime);
        }
    }
    static void RunFor(float seconds) { Step(static_cast<int>(seconds / Time::kFixedDeltaTime + 0.5f)); }

    // A die queued for its side at a tower, hidden, as a tower makes it.
    DicePlayer* QueueDie(bool isMy, const Vector3& at) {
        auto* die = ObjectPool::Current().Spawn<DicePlayer>(gm->DicePlayerPrefab, at, IdentityRotation());
        die->setInit(isMy, at);
        return die;
    }
    // A die its side has taken: shown at its tower, waiting to be aimed.
    DicePlayer* ActiveDie(bool isMy = true) {
        DicePlayer* die = QueueDie(isMy, isMy ? kMyTower : kThenTower);
        die->SetFaceTurn(0);  // faces as built, so a test's rotation names its top face
        Step();
        EXPECT_EQ(gm->Side(isMy)._Dice, die);
        return die;
    }
    // Aims and lets go: after this the die has been launched (state Move).
    static void Throw(DicePlayer* die, const Vector3& aim) {
        die->SetKeyDown(aim);
        Step();
        die->SetMove();
        Step();
    }
    // A die lying on the floor in Move with its marker hidden, as right after a landing;
    // kinematic, so only the test turns it.
    DicePlayer* LandedDie(bool isMy, const Vector3& at, const Quaternion& rotation) {
        DicePlayer* die = ActiveDie(isMy);
        die->SetKeyDown(Vector3(at.x, 0, 0));
        die->mState = DicePlayer::EnumDiceState::Move;
        die->transform()->SetPositionAndRotation(at, rotation);
        Step();  // still "in the air": the settling clocks start now
        die->SetVisibleLine(false);
        return die;
    }

    // How often a sound was asked for (clip names end with the sound's name).
    int Sounded(const std::string& name) {
        int n = 0;
        for (const std::string& s : platform_.nullAudio().played())
            if (s.size() >= name.size() && s.compare(s.size() - name.size(), name.size(), name) == 0) ++n;
        return n;
    }

    // A unit of a side placed for play.
    Enemy* PlaceUnit(bool isMy, const Vector3& at) {
        auto* unit = ObjectPool::Current().Spawn<Enemy>(gm->enemyPrefab, at, IdentityRotation());
        unit->SetIsMy(isMy, false, -1);
        return unit;
    }

    static bool Shown(const Ref<Transform>& t) { return t && t->gameObject()->activeSelf(); }
    static bool Shown(const Ref<LineRenderer>& l) { return l && l->gameObject()->activeSelf(); }

    GameManager* gm = nullptr;
    EnemyManager* roster = nullptr;
    CenterWall* wall = nullptr;
    JniAndroid* jni = nullptr;
    Tower* myTower = nullptr;
    Tower* thenTower = nullptr;

private:
    // An idle tower: it never makes dice on its own, the tests queue them.
    static Tower* MakeTower(const std::string& name, bool isMy, const Vector3& at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(Vector3(at.x, 0, at.z));
        GameObject* top = GameObject::Create("Top", g);
        top->transform()->SetPosition(at);
        auto* tower = g->AddComponent<Tower>();
        tower->isMy = isMy;
        tower->towerTran = top->transform();
        tower->animator = g->AddComponent<Animator>();
        tower->SetEnabled(false);
        return tower;
    }

    static const Prefab* TextPrefab() {
        const std::string name = "Test/DiceFixture/EffectScore";
        if (const Prefab* p = PrefabLibrary::Get(name)) return p;
        return PrefabLibrary::Register(name, [] {
            GameObject* g = GameObject::Create("EffectScore");
            g->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
            GameObject* label = GameObject::Create("Text", g);
            auto* text = label->AddComponent<Text>();
            auto* score = g->AddComponent<EffectScore>();
            score->_txtScore = text;
            return g;
        });
    }

    engine::HeadlessPlatform platform_;
    testing_support::TempFolder temp_{"quillmar-dice"};
    testing_support::AssetRootScope assetRoot_;
    std::filesystem::path base_, shippedRoot_;
};

}  // namespace game::testing
