#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/ProgramSettings.h"

// The program-wide settings that the message code reads: the personalization
// settings (date format and current-year text of older message files and of
// messages saved without their own) and the image name masks of embedded
// pictures. The main window installs the settings it loaded.
struct TMessageSettings {
  TPersonalizationSettings Personalization;
  QString ImageFileMasks = kDefaultImageMasks;  // "*.jpg;*.png;" form
  QStringList MessageFolders;  // where the user keeps messages ([Defaults] DefaultMessageFolder)
  QString AckLanguage;         // [Settings] AckLanguage, the automated messages' language
};

// Installs the provider (an empty hook restores the default: the settings'
// first-start defaults, with one debug line naming the missing service).
void SetMessageSettingsHook(std::function<TMessageSettings()> Hook);
bool MessageSettingsInstalled();
TMessageSettings MessageSettings();
