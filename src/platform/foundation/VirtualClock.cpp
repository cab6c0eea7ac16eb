#include "foundation/VirtualClock.h"

VirtualClock::VirtualClock(double wallStart) : wallStart_(wallStart) {}
