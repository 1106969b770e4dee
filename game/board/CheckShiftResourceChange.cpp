#include "game/board/CheckShiftResourceChange.h"
