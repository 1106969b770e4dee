#include "game/board/PoweredFlashEffectScript.h"
