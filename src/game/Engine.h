#pragma once
// The engine vocabulary the game speaks. Game code includes engine headers only.
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/ObjectPool.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace game {
using namespace engine;  // NOLINT(google-build-using-namespace): the game is written in the engine's words
}
