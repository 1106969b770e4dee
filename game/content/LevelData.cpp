#include "game/content/LevelData.h"
