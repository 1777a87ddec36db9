// The squad's line of sight.
#include "tactics/line_of_sight.h"

int explored_cells[100 * 100];
int new_cells_explored = 0;

void update_squad_los() {}
int get_cell_sight_state(int, int, int, int) {
    return 0;
}
int trace_los_ray(int, int, int, float, float, float, float, float, float, int, int, int) {
    return 0;
}
void grade_vision_cone(int) {}
int get_squad_visibility(int, int, int, int, int) {
    return 0;
}
