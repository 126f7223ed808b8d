#pragma once
// The unit skin table of the game scene: 27 skins in three tiers of nine, each a body
// colour and, for most, an extra part on the head or the arm. The roster sorts the table
// by _order, after which an entry's index is its skin id (the shop's row).
#include <vector>

#include "game/units/EnemySprit.h"

namespace game {

// A fresh table (new body materials every call; the extra-part templates are registered
// once, under "Quillmar/Prefab/EnemyPart/<name>").
std::vector<EnemySprit> BuildSkinTable();

}  // namespace game
