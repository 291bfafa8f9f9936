#pragma once

#include <QString>

enum TSelectDirExtOpt : unsigned {
  sdNewFolder = 1u << 0,
  sdShowEdit = 1u << 1,
  sdShowShares = 1u << 2,
  sdNewUI = 1u << 3,
  sdShowFiles = 1u << 4,
  sdValidateDir = 1u << 5,
};
using TSelectDirExtOpts = unsigned;

// The folder-choice component: Execute shows the folder dialog from
// InitialDir; a chosen folder stands in Path afterwards.
class TBrowseFolder {
public:
  QString InitialDir;
  QString Title;
  TSelectDirExtOpts Options = sdNewFolder | sdNewUI;
  const QString& Path() const { return fPath; }
  // Path takes InitialDir, then the dialog runs; true when a folder was chosen.
  bool Execute();

private:
  QString fPath;
};
