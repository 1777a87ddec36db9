// The graphics half of the default data set: every sheet, font, tile and picture the game reads,
// drawn from code (same bytes on every run).
#pragma once

// Writes every graphics file under `game_folder` (folders are made as needed): gfx/, tileset/,
// squads/layout.dat and the sprite sheets of chapters 0 and 1. The game library must be started
// (start_headless_library). Returns false when a file could not be written.
bool write_graphics_data_set(const char *game_folder);

// Story pictures, shown centred near the top of a story page with the page's text running over
// them: dark, so that the text stays legible.
constexpr int STORY_PICTURE_WIDTH = 460;
constexpr int STORY_PICTURE_HEIGHT = 320;

// Themes of story pictures.
enum STORY_THEME {
    STORY_THEME_DERELICT = 0,  // the wreck adrift among stars
    STORY_THEME_CORRIDOR = 1,  // a dark corridor with lights
    STORY_THEME_ALIEN = 2,     // an alien in the dark
    STORY_THEME_SQUAD = 3,     // soldiers boarding
    STORY_THEME_PLANET = 4,    // a planet and a ship
    STORY_THEME_CARGO = 5,     // a cargo bay of stacked crates under a crane
    STORY_THEME_BRIDGE = 6,    // a dead command bridge before its viewport
    STORY_THEME_HIVE = 7,      // a chamber grown over, full of eggs
    STORY_THEME_REACTOR = 8,   // a reactor core glowing in its rings
    STORY_THEME_HYBRID = 9,    // a hooded figure with a gun in a lit hatch
    STORY_THEME_LEADER = 10,   // the hive leader looming close
    STORY_THEME_FLEET = 11,    // warships firing on a burning hulk
    STORY_THEME_BULKHEAD = 12, // a blast door closing
    STORY_THEME_CRYO = 13,     // rows of cryo pods in blue light
    STORY_THEME_COUNT = 14
};

// Draws a story picture of `theme` (any value; taken modulo STORY_THEME_COUNT) with its details
// varied by `seed`, and writes it as a 24-bit BMP at `path` (folders made as needed).
bool draw_story_picture(const char *path, int theme, int seed);

// The default tileset, for map makers. Every tile covers 7 x 7 cells; where a tile has no floor
// it is transparent, so pieces can overlap. Unrotated corridor pieces run east to west through
// the middle row (row 3); turn them with the tile rotation for other directions.
enum FLOOR_TILE_ID {
    TILE_PLATES_PLAIN = 0,     // full room floor, plain deck plates
    TILE_PLATES_WORN = 1,      // full room floor, scuffed plates
    TILE_PLATES_GRATING = 2,   // full room floor, grating panels
    TILE_PLATES_HAZARD = 3,    // full room floor, hazard-striped centre
    TILE_PLATES_MACHINERY = 4, // full room floor, plates with service hatches
    TILE_PLATES_CHECKER = 5,   // full room floor, checker plates
    TILE_CORRIDOR = 6,         // 1-cell corridor along row 3, all seven columns
    TILE_CORRIDOR_HALF = 7,    // 1-cell corridor along row 3, columns 3..6 (centre to east)
    TILE_HALL = 8,             // 3-cell corridor along rows 2..4, all seven columns
    TILE_HALL_HALF = 9,        // 3-cell corridor along rows 2..4, columns 2..6
    FLOOR_TILE_COUNT = 10
};

// The roof props of the default tileset. Unturned, a prop is a strip one cell wide running north
// to south over its own cell and 8 pixels into the cells before and after it. Wall pieces lie on
// hull cells beside the deck with their face on the east side (turn them to face the deck);
// ducts and fans roof the air vents with grilles the aliens show through. Ids from
// ROOF_PROP_DESIGNS on are the same designs in bronze.
enum ROOF_PROP_ID {
    PROP_WALL_PLAIN = 0,
    PROP_WALL_RIBBED = 1,
    PROP_WALL_PIPES = 2,
    PROP_WALL_LIT = 3,
    PROP_WALL_END = 4,    // short: its own cell only, for runs that end beside open cells
    PROP_WALL_DOUBLE = 5, // a thin wall between two decks, faced on both sides
    PROP_WALL_CONSOLE = 6,
    PROP_WALL_STRIPES = 7,
    PROP_AIR_DUCT = 8,
    PROP_WALL_LAMP = 9,
    PROP_WALL_CABLES = 10,
    PROP_VENT_FAN = 11, // short, where a vent opens
    PROP_WALL_BROKEN = 12,
    ROOF_PROP_DESIGNS = 13
};
// Whether a prop stays inside its own cell, so it may stand beside cells the squad walks.
inline bool roof_prop_is_short(int prop_id) {
    int design = prop_id % ROOF_PROP_DESIGNS;
    return design == PROP_WALL_END || design == PROP_VENT_FAN;
}
