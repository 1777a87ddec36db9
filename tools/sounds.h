// The sound half of the default data set: every effect, ambience and piece of music the game
// plays, synthesised in code (same bytes on every run), and the soldiers' voice-over when the
// speech synthesiser is installed.
#pragma once

#include <string>
#include <vector>

// Writes every sound under `game_folder` (folders are made as needed): the effects as 16-bit mono
// WAV files under snd/, the music and the in-game music as Ogg Vorbis, and, when espeak-ng is
// there, the voice sets of chapters 0 and 1 under squads/<n>/vo/. Returns false when a file could
// not be written.
bool write_sound_data_set(const char *game_folder);

// One line of the voice-over: its event folder, its number there and the words it says.
struct VOICE_LINE {
    const char *event;
    int line;
    const char *text;
};
// Every line each voice set speaks.
std::vector<VOICE_LINE> voice_line_list();

// The path of espeak-ng when it can be run, else "": the voice-over is made only with it.
std::string find_speech_program();
