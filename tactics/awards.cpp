// Awards and their announcement: the panel slides in with the soldier's name and the award.
#include "tactics/awards.h"

#include <string>

#include "core/files.h"
#include "core/records.h"
#include "core/roster.h"
#include "core/sound.h"
#include "core/sound_slots.h"
#include "core/stats.h"
#include "core/text.h"
#include "tactics/blips.h"
#include "tactics/mission.h"
#include "tactics/objectives.h"
#include "tactics/presentation.h"

// Records an award for a soldier and announces it with a sound and a message on the commander
// panel. A slot or award number out of range, an award already held or a full tally ends the call
// with nothing changed or shown; the squad mate award wipes the earlier ones and so passes the
// last two tests.
void give_award(int slot, int award) {
    if (slot < 0 || slot >= SQUAD_SIZE || award < 0 || award >= AWARD_COUNT)
        return;
    SOLDIER &soldier = current_soldier(slot);
    if (award == AWARD_SQUAD_MATE) {
        // One below the limit lets this award through the test below, and the increment then fills
        // the tally, so no other award can follow it.
        soldier.award_count = MAX_AWARDS_HELD - 1;
        for (int &held : soldier.awards)
            held = 0;
    }
    if (soldier.awards[award] || soldier.award_count >= MAX_AWARDS_HELD)
        return;
    bool autofire = autofire_playing != 0;
    if (autofire)
        stop_sound(SOUND_AUTOFIRE_LOOP);
    if (commander_panel_state == 1) {
        hold_frame_for_player();
        animate_commander_panel(0, 1);
    }
    play_sound(SOUND_AWARD, 255, 0, 1000);
    soldier.awards[award] = 1;
    soldier.award_count++;
    if (soldier.award_count > stat_most_awards) {
        stat_most_awards = soldier.award_count;
        save_stats();
    }
    std::string name = std::string(is_sergeant_slot(slot) ? get_text("SGT") : "") + soldier.name;
    std::string message;
    if (award == AWARD_SQUAD_MATE)
        message = name + " " + get_text("COMMANDER_AWARD2");
    else
        message = name + " " + get_text("COMMANDER_AWARD1") + " " +
                  get_text(("AWARD_" + make_int_string(award)).c_str()) + "!";
    // Keeps reveal_blips_in_view idle during the panel's animation, as the caller may be
    // reveal_seen_blips in the middle of its own loop.
    blip_reveal_suspended = 1;
    show_commander_message(message.c_str());
    animate_commander_panel(1, 1);
    if (ai_turn == 1) {
        hold_frame_for_player();
        animate_commander_panel(0, 1);
    }
    blip_reveal_suspended = 0;
    if (autofire)
        play_sound(SOUND_AUTOFIRE_LOOP, 255, 1, 1000);
}
