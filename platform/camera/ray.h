#pragma once
// Camera rays are the physics ray (one `Ray` type for screen picks and ray casts alike).
#include "platform/physics/ray.h"
