// Radar blips: the mission's enemies placed at setup, blips sent through entry points, the draws
// that give a blip its content and its behaviour, revealing the blips the squad sees and merging
// two blips that meet.
#pragma once

#include "tactics/enemies.h" // the ENEMY table

// The blip content table: 37 entries, drawn with replacement.
constexpr int BLIP_CONTENT_ENTRIES = 37;
extern const int blip_content_table[BLIP_CONTENT_ENTRIES];
// Draws of pick_blip_content before it settles for the first value the mission accepts.
constexpr int BLIP_CONTENT_DRAW_LIMIT = 1000;
// create_enemy's action points that make the leader instead of an alien.
constexpr int LEADER_CREATION_AP = 8;

extern int empty_blip_reported;    // "Blip did not contain enemies" logged in this enemy phase
extern int blips_drawn_this_frame; // blips already drawn into the current frame
extern int blip_reveal_suspended;  // 1 while drawing the enemies must not reveal blips
// The free neighbours of the blip counted last, in the order north, north-east, ... north-west.
extern int blip_free_squares[8][2];
extern int blip_free_square_count;

// Frees every record; unless a saved mission is resumed, places the leader (slot 0 on marker 0)
// and the map's lurking blips.
void setup_mission_enemies();
// A revealed enemy: source 0 or more converts blip `source` in place; a negative source takes
// a free slot for an alien that came out of blip -1 - source. ap 8 makes the leader instead.
// The slot, -1 when the table is full.
int create_enemy(int x, int y, int facing, int source, int ap);
// A new blip from entry point `entry`, or (entry -1) on the cell and facing given; -1 when the
// table is full.
int spawn_blip(int entry, int x, int y, int facing);
// A blip's content 0..7 drawn from the table as the mission allows.
int pick_blip_content();
int roll_aggressiveness();     // 1..3
int roll_gather_amount(int e); // 1..6
int roll_target_mode();        // 0..3
// 1 when round_number lies in entry point i's round window.
int is_entry_point_active(int i);
// Turns blip e into enemies (nothing for a revealed record); unless no_plan the enemy plans again.
void reveal_blip(int e, int no_plan);
// Reveals blip e, or every blip when e is -1, that the squad sees; 1 when any was revealed.
int reveal_seen_blips(int e);
// What drawing the enemies does to the blips: unless suspended, every blip in sight is revealed.
void reveal_blips_in_view();
// Blip a moves into blip b; 1 when a was used up and removed.
int merge_blips(int a, int b);
// Fills blip_free_squares with the neighbours of blip e where its aliens may be put.
void count_blip_free_squares(int e);
// Every blip's content brought into the mission's blip size range.
void clamp_blip_contents();
// An empty blip in the squad's sight gets one alien.
void fill_seen_empty_blips();
// Sets a blip's content and the kind that goes with it (the hybrid's for a hybrid blip).
void set_blip_content(int e, int amount);
