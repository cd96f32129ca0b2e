#include "game/framework/GameVersion.h"
