// Mission recordings. None is kept yet: nothing is recorded and nothing can be replayed.
#include "core/recording.h"

void clear_ghost_table() {}
void save_ghost() {}
int load_ghost() {
    return 0;
}
