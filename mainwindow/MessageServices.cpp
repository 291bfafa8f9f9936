#include "mainwindow/MessageServices.h"

#include "foundation/SettingsRoutines.h"
#include "mainwindow/MemberDataModule.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MessageMemberServices.h"
#include "messages/EditorSettings.h"
#include "messages/MessageSettings.h"

void InstallMessageServices(Tfrmmain& MainWindow, TMailingListDataModule& DataModule) {
  SetMessageSettingsHook([&MainWindow] {
    const TSettingsRecords& records = MainWindow.Settings().Records();
    TMessageSettings settings;
    settings.Personalization = records.Personalization;
    settings.ImageFileMasks = GetImageFileMasks(records.Images);
    return settings;
  });
  SetEditorSettingsHooks(
      [&MainWindow] {
        const TSettingsRecords& records = MainWindow.Settings().Records();
        TEditorSettings settings;
        settings.DefaultAttachmentFolder = records.UserDefaults.DefaultAttachmentFolder;
        settings.UseLiveSpellChecking = records.Editor.UseLiveSpellChecking;
        settings.UseLiveAutoCorrect = records.Editor.UseLiveAutoCorrect;
        return settings;
      },
      [&MainWindow](const TEditorSettings& settings) {
        TSettingsRecords& records = MainWindow.Settings().Records();
        records.UserDefaults.DefaultAttachmentFolder = settings.DefaultAttachmentFolder;
        records.Editor.UseLiveSpellChecking = settings.UseLiveSpellChecking;
        records.Editor.UseLiveAutoCorrect = settings.UseLiveAutoCorrect;
      });
  if (auto* members = dynamic_cast<TMemberDataModule*>(&DataModule)) InstallMessageMemberServices(members->Module());
}

void UninstallMessageServices(TMailingListDataModule& DataModule) {
  if (auto* members = dynamic_cast<TMemberDataModule*>(&DataModule)) UninstallMessageMemberServices(members->Module());
  SetEditorSettingsHooks({}, {});
  SetMessageSettingsHook({});
}
