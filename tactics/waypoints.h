// The enemy's waypoint network: hubs on the map joined by clear straight lines.
#pragma once

#include "core/waypoint_tables.h"
