// Mission recordings ("ghosts"): the squad's moves of an earlier play, replayed beside this one.
#pragma once

void clear_ghost_table();
void save_ghost(); // records the round and writes the file, only while recording
int load_ghost();  // 1 when the mission's recording was read
