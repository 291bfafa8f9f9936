/*
 * Runs the folder dialog and keeps its result; when nothing is chosen, Path holds InitialDir, not
 * an earlier choice.
 */
#include "gui/controls/BrowseFolder.h"

#include "gui/controls/DialogRoutines.h"

bool TBrowseFolder::Execute() {
  fPath = InitialDir;
  const QString chosen = BrowseForFolder(Title, fPath, QString(), Options & sdNewFolder);
  if (chosen.isEmpty()) return false;
  fPath = chosen;
  return true;
}
