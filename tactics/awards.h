// Awards earned during a mission, announced on the commander panel.
#pragma once

// Gives an award to a soldier of current_chapter and announces it on the commander panel.
void give_award(int slot, int award);
