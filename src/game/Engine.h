#pragma once
// The engine vocabulary the game speaks. Game code includes engine headers only.
#include "engine/render/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace game {
using namespace engine;  // NOLINT(google-build-using-namespace): the game is written in the engine's words
}
