#pragma once

#include "engine/core/Component.h"

// A level editing mark: the object belongs to the tile it stands on. Nothing runs in the game.
class AddToTile : public qv::Component {};
