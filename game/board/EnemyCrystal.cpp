#include "game/board/EnemyCrystal.h"
