#pragma once
// Every value the game scene sets, in one place, so a designer can find them.
#include <string>

#include "game/Engine.h"

namespace game::scene {

// The field: 10 by 20, centred on the origin; the player's end at negative z.
inline constexpr float kFieldHalfWidth = 5.0f;
inline constexpr float kFieldHalfLength = 10.0f;
inline constexpr float kFloorThickness = 1.0f;
// Grip of the field's floor: dice roll out and come to rest on it.
inline constexpr float kFloorFriction = 0.8f;

// The centre wall spans the field. It is thick enough that units pressed against its two
// faces never touch through it (Bullet's contact margins would let opposing front rows
// "meet" through a thin wall and destroy each other).
inline constexpr float kWallThickness = 0.8f;
inline constexpr float kWallHeight = 0.7f;
// Dice that hit the wall glance off it rather than stick.
inline constexpr float kWallFriction = 0.2f;

// Low rails along the long sides hold crowds about as a real crowd holds together: they
// stop units only (dice fly over them) and are low enough to step over when pushed hard.
inline constexpr float kRailHeight = 0.35f;
inline constexpr float kRailFriction = 0.0f;  // a crowd slides along them

// Towers stand just behind the end lines; dice appear at the tower's turning top.
inline const Vector3 kMyTowerPosition{0, 0, -9.9f};
inline const Vector3 kThenTowerPosition{0, 0, 9.9f};
inline const Vector3 kTowerTopOffset{0, 1.6f, 0.9f};  // towards the field

// Cameras. The field camera looks down the field from behind the player's end.
inline const Vector3 kGameCameraPosition{0, 19.0f, -18.0f};
inline const Vector3 kGameCameraEuler{50, 0, 0};
inline constexpr float kGameCameraFov = 55;

// The menu's army preview stands away from the field on its own little stage.
inline const Vector3 kPreviewAnchor{40, 0, 0};
inline constexpr float kPreviewFloorHeight = 1.0f;  // the stage's top above the anchor
inline const Vector3 kMenuCameraOffset{0, 7.5f, -15.0f};
inline const Vector3 kMenuCameraEuler{27, 0, 0};

// Unit speed of every unit (field units per second).
inline constexpr float kSpeedMax = 3.0f;

// A stage with an obstacle layout shows it in this share of its matches (percent).
inline constexpr int kObstacleChancePercent = 30;

// Collider tags: the game tells what it touched by these.
inline const std::string kTagPlayer = "Player";  // dice
inline const std::string kTagEnemy = "Enemy";    // units
inline const std::string kTagWall = "Wall";      // the centre wall
inline const std::string kTagGround = "Ground";  // the field's floor and the menu's stage

// Collision groups: units meet the side rails, nothing else does.
inline constexpr unsigned kGroupDefault = 1;
inline constexpr unsigned kGroupUnit = 2;
inline constexpr unsigned kGroupRail = 4;

// Colours of the field.
inline const Color kGrassLight{0.55f, 0.80f, 0.42f, 1};
inline const Color kGrassDark{0.48f, 0.73f, 0.37f, 1};
inline const Color kEndLineMy{0.30f, 0.55f, 0.95f, 1};
inline const Color kEndLineThen{0.95f, 0.35f, 0.35f, 1};
inline const Color kWallColor{0.93f, 0.86f, 0.70f, 1};
inline const Color kTowerStone{0.86f, 0.86f, 0.90f, 1};
inline const Color kSky{0.58f, 0.80f, 0.97f, 1};

}  // namespace game::scene
