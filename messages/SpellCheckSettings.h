#pragma once

class TSpellChecker;

// One spelling configuration for every editor: the configuration file
// "Spell.ini", the dictionary folders and the learning dictionary in the
// settings folder, no checking of quoted text, and the two live options
// kept both in the program settings and in the configuration.

// Points Spell at the program's configuration and reads it; with ApplyLive
// the live options come from the program settings and are stored.
void ConfigureSpellChecker(TSpellChecker& Spell, bool ApplyLive);
// Switches live spelling (live correction) and records it in the settings
// and in the configuration.
void ToggleLiveSpelling(TSpellChecker& Spell);
void ToggleLiveCorrect(TSpellChecker& Spell);
// The live options as the configuration holds them.
void ApplyLiveSpellOptions(TSpellChecker& Spell);
// The configuration's live options as the checker has them; others kept.
void StoreLiveSpellOptions(TSpellChecker& Spell);
