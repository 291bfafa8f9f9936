/*
 * Keeps two replaceable callbacks, so that the import of the oldest format and the folder chooser
 * can be supplied from elsewhere. Each setter stores a callback, and each calling function tests
 * that one is provided before using it.
 */
#include "memberdb/LegacyImportHooks.h"

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"

namespace {

TServiceHook<void(const QString&)> gImportOldestFormat{"SetImportOldestFormatHook",
                                                       "the import of the oldest database format"};
TServiceHook<bool(const QString&, const QString&, QString&)> gChooseLegacyFolder{
    "SetChooseLegacyDatabaseFolderHook", "the folder chooser for older databases"};

}  // namespace

void SetImportOldestFormatHook(std::function<void(const QString& Folder)> Hook) {
  gImportOldestFormat.Set(std::move(Hook));
}

void ImportOldestDatabaseFormat(const QString& Folder) {
  // The callback reports nothing back, so once it has run the error box below is bypassed.
  if (gImportOldestFormat.Provided()) {
    gImportOldestFormat(Folder);
    return;
  }
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("The folder, %1, cannot be upgraded: the import of databases from older versions of "
                                 "Quorvant is not available.")
                      .arg(Folder));
}

void SetChooseLegacyDatabaseFolderHook(std::function<bool(const QString&, const QString&, QString&)> Hook) {
  gChooseLegacyFolder.Set(std::move(Hook));
}

// With no chooser set the result is false and Folder stays unchanged, which ImportLegacyDatabase
// treats like a cancelled dialog.
bool ChooseLegacyDatabaseFolderDialog(const QString& Caption, const QString& Hint, QString& Folder) {
  return gChooseLegacyFolder.Provided() && gChooseLegacyFolder(Caption, Hint, Folder);
}
