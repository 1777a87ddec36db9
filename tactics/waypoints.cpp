// The enemy's waypoint network: building the static and dynamic hubs and linking them.
#include "tactics/waypoints.h"
