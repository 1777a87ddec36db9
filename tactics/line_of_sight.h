// The squad's line of sight: every soldier's vision grid, the explored cells and what the
// squad discovers by seeing it.
#pragma once

#include "core/records.h" // vision grid values are its VISION_ constants

constexpr int OVERWATCH_RANGE = 12; // rows of the cone a bolter or cannon covers on overwatch

extern int explored_cells[100 * 100]; // -1 void, 0 not yet explored, 1 explored
extern int new_cells_explored;        // this pass explored a cell for the first time
// 1 (the default): most rays are settled by the shadows of the obstacles and by the cell in
// front of them rather than by walking every step. The grids are the same either way; tests
// compare the two.
extern int los_shortcuts;
// 1 (the default): a soldier whose trace would read nothing that changed since his last one,
// and whose grid still holds what it gave, keeps that grid. The grids are the same either way.
// 0: every soldier is traced afresh; what was kept stays for the next pass when this one found
// the board unchanged (for comparing the two on the same board).
extern int los_reuse_traces;
extern int los_kept_traces; // soldiers whose grid the last pass kept
// Of those, the ones who kept it although a squad mate came or went within their reach (where
// their sight does not depend on it).
extern int los_kept_past_mates;
// Soldiers whose first rings the last pass took from their last trace, tracing only the rings
// from the first one that something changed in.
extern int los_partly_kept_traces;

// Rebuilds every soldier's grid of the chapter in play and what follows from it. 1 when it
// uncovered new ground in the fog of war; the undo record is the caller's (run_squad_los).
int update_squad_los();

// For callers outside a pass; they ask the board's tables directly, as a pass's index does.
// Whether sight passes the cell for that soldier: 0 it blocks; 1 it lets sight through and is
// already seen by him; -1 it lets sight through and is not seen yet.
int get_cell_sight_state(int soldier, int x, int y, int enemies_block);

// The step of a ray from a start cell toward the soldier, dx, dy being his cell minus the start
// cell: one cell a step along the longer axis.
void los_step_vector(int dx, int dy, float &step_x, float &step_y);

// 1 when sight reaches the start cell from the soldier's cell. delta_x, delta_y: the soldier's
// cell minus the start cell; previous_x, previous_y: the start cell again; first_step 1.
int trace_los_ray(int soldier, int soldier_x, int soldier_y, float start_x, float start_y,
                  float step_x, float step_y, float delta_x, float delta_y, int first_step,
                  int previous_x, int previous_y);

// Turns the seen cells of his view cone into 2, or 3 within overwatch range.
void grade_vision_cone(int soldier);

// What the squad (soldier -1) or one soldier sees of a cell. Mode 0: 1 when seen, else 0; any
// other mode: the best grid value (0 when none is above). With overwatch_rule 1 only soldiers on
// overwatch give 3.
int get_squad_visibility(int x, int y, int mode, int soldier, int overwatch_rule);
// A soldier's grid value as the overwatch rule reads it: his overwatch range counts as the rest
// of his cone while he is not on overwatch.
inline int overwatch_graded(int value, bool on_overwatch) {
    return value == VISION_OVERWATCH && !on_overwatch ? VISION_IN_CONE : value;
}
// Some soldier of the squad sees the cell (false off the map).
bool squad_sees(int x, int y);
