// The enemy's waypoint network: hubs on the map joined by clear straight lines. The static hubs
// come with the map; the dynamic ones are added anew before every plan for what moves.
#pragma once

#include "core/waypoint_tables.h"

// The mode of is_cell_open_for_hub_line that asks about soldiers and blocking items, not hubs.
constexpr int HUB_LINE_END_CORNER = 1337;
// Weights added to the cost of entering a hub.
constexpr int HUB_WEIGHT_ENEMY = 20;
constexpr int HUB_WEIGHT_OBJECT = 250;
constexpr int HUB_WEIGHT_BULKHEAD = 1001;
constexpr int HUB_WEIGHT_SECURITY_DOOR = 250;
constexpr int HUB_WEIGHT_FLAME = 3;
// A death this close (straight distance, cells) marks a static hub.
constexpr double HUB_DEATH_RADIUS = 4.0;

// 1 when the cell deserves a static hub: a corridor corner, a side entrance, a dead end or a
// tunnel mouth.
int is_hub_cell(int x, int y);
// 1 when a line between hubs may pass the cell. Mode HUB_LINE_END_CORNER: no soldier and no
// blocking object may stand there; any other mode: no active hub other than hub `mode`.
int is_cell_open_for_hub_line(int x, int y, int mode);
// 1 when the line from the start cell, advanced by (step_x, step_y) per step from step k on,
// reaches the end cell with every cell it touches open. dx, dy: the end cell less the start cell.
int is_hub_line_clear(int end_hub, int end_x, int end_y, int start_x, int start_y, double step_x,
                      double step_y, int dx, int dy, int k);
// The step of a line from one cell toward another dx, dy away: 1 along the longer axis (the x axis
// when both are as long), the signed ratio of the shorter to the longer along the other.
void get_hub_line_step(int dx, int dy, double &step_x, double &step_y);
// 1 when hub h may be linked at all: active, on a cell and not disabled.
int is_hub_linkable(int h);
// 1 when hub h links only along its row and column.
int is_straight_line_hub(int h);

// Recomputes every link of the network. Lines are walked again only where the cells they depend
// on changed since the last linking.
void link_hubs();
// The next linking walks every line afresh.
void forget_hub_lines();
// At the last linking: the hubs that kept their lines and those swept again.
extern int hub_lines_kept, hub_lines_swept;
// Hubs of `type` on the four neighbours of the cell that are on the map, not void and free of
// active hubs.
void add_neighbour_hubs(int x, int y, int type);
// The static network: in the editor and the viewer from the hand-placed hubs and the map, in the
// game from the map file's hubs (or the map itself before version 5), then entry points and the
// cells beside tunnel hubs.
void build_static_hubs(int map_version);
// Drops the dynamic hubs and adds them anew for soldiers, the leader's home, enemies, closed
// doors, protect markers, flames and objects; then every hub's exposure to the squad's sight.
void rebuild_dynamic_hubs();
// The counters of enemies killed near the static hubs.
void mark_hubs_near_death(int x, int y);
void decay_hub_deaths();
