// Awards earned during a mission, announced on the commander panel.
#pragma once

constexpr int AUTOFIRE_LOOP_SOUND = 58;
constexpr int AWARD_SOUND = 129;

// Gives an award to a soldier of current_chapter and announces it on the commander panel.
void give_award(int slot, int award);
