#include "strike/PlaceholderMissileService.h"
