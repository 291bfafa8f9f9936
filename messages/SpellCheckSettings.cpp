/*
 * Keeps a spell checker's configuration, its live switches and the editor settings in step.
 * ConfigureSpellChecker sets the paths and loads the file, the toggles change a switch and record
 * it in both stores, and ApplyLiveSpellOptions goes the other way, from configuration to switches.
 */
#include "messages/SpellCheckSettings.h"

#include "foundation/SettingsFolder.h"
#include "messages/EditorSettings.h"
#include "messages/SpellChecker.h"

void ConfigureSpellChecker(TSpellChecker& Spell, bool ApplyLive) {
  const QString folder = GetSettingsFolder();
  TSpellConfiguration c = Spell.Configuration();
  c.FileName = folder + "Spell.ini";
  c.DictionaryFolders = {folder, QStringLiteral("%AppDir%")};
  c.LearningDictionary = folder + "%UserName%_sp.adl";
  // FileName must be set before this call, because Load reads that file.
  c.Load();
  c.AllowedOptions &= ~TSpellOptions(soQuoted);
  // Load masked the stored options with the earlier AllowedOptions, so soQuoted may still be set
  // here and needs clearing too.
  c.Options &= ~TSpellOptions(soQuoted);
  Spell.SetConfiguration(c);
  if (!ApplyLive) return;
  const TEditorSettings settings = EditorSettings();
  Spell.SetLiveCorrect(settings.UseLiveAutoCorrect);
  Spell.SetLiveSpelling(settings.UseLiveSpellChecking);
  StoreLiveSpellOptions(Spell);
}

namespace {

// Switches one live option of Spell and records its new value in the
// program setting Setting and in the configuration.
void ToggleLive(TSpellChecker& Spell, bool (TSpellChecker::*Get)() const, void (TSpellChecker::*Set)(bool),
                bool TEditorSettings::*Setting) {
  (Spell.*Set)(!(Spell.*Get)());
  TEditorSettings settings = EditorSettings();
  settings.*Setting = (Spell.*Get)();
  StoreEditorSettings(settings);
  StoreLiveSpellOptions(Spell);
}

}  // namespace

void ToggleLiveSpelling(TSpellChecker& Spell) {
  ToggleLive(Spell, &TSpellChecker::LiveSpelling, &TSpellChecker::SetLiveSpelling,
             &TEditorSettings::UseLiveSpellChecking);
}

void ToggleLiveCorrect(TSpellChecker& Spell) {
  ToggleLive(Spell, &TSpellChecker::LiveCorrect, &TSpellChecker::SetLiveCorrect, &TEditorSettings::UseLiveAutoCorrect);
}

void ApplyLiveSpellOptions(TSpellChecker& Spell) {
  const TSpellOptions o = Spell.Configuration().Options;
  // The options were copied before this setter signals, so a listener that stores options cannot
  // change the value used for live correction below.
  Spell.SetLiveSpelling(o & soLiveSpelling);
  Spell.SetLiveCorrect(o & soLiveCorrect);
}

void StoreLiveSpellOptions(TSpellChecker& Spell) {
  TSpellOptions o = Spell.Configuration().Options;
  o = Spell.LiveSpelling() ? (o | soLiveSpelling) : (o & ~TSpellOptions(soLiveSpelling));
  o = Spell.LiveCorrect() ? (o | soLiveCorrect) : (o & ~TSpellOptions(soLiveCorrect));
  // SetOptions writes the file and signals, so unchanged options are skipped.
  if (o != Spell.Configuration().Options) Spell.SetOptions(o);
}
