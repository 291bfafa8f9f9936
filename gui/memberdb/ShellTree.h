#pragma once

#include <QStringList>
#include <QTreeView>

class QFileSystemModel;
class QTimer;

// The folder tree of the database dialogs: the file system as a tree, from
// the root folder down, folders only unless told otherwise. Mounted volumes
// that come and go are followed (they are polled, as Linux sends no device
// messages to a window). The shell namespace's virtual folders have no
// counterpart here, and the shell's own context menu of an item (ItemProp)
// has none on Linux either: the tree offers no context menu.
class TShellTree : public QTreeView {
  Q_OBJECT
public:
  // What is listed.
  enum TVisOption { TF_FOLDERS = 1, TF_NONFOLDERS = 2, TF_HIDDEN = 4 };

  explicit TShellTree(QWidget* Parent = nullptr);

  // The selected folder, '' when none. Setting a folder that does not exist
  // selects its nearest existing parent; one outside the root selects nothing.
  QString Path() const;
  void SetPath(const QString& Path);
  // The folder the tree starts at ("/" by default).
  QString RootDir() const { return fRootDir; }
  void SetRootDir(const QString& Folder);
  int Options() const { return fOptions; }
  void SetOptions(int Options);
  // Masks separated by ";" for the files listed ("*.*" when empty); they
  // apply while FileMaskUse is set.
  QString FileMask() const { return fMasks.join(';'); }
  void SetFileMask(const QString& Mask);
  bool FileMaskUse() const { return fMaskUse; }
  void SetFileMaskUse(bool Use);
  // Creates the sub-folder Name of the selected folder and selects it; the
  // new folder's path, '' when it could not be made.
  QString CreateSubFolder(const QString& Name);
  // Re-reads the listed folders and the mounted volumes.
  void Refresh();

  // The nearest existing folder of Path (itself when it exists), '' when none.
  static QString NearestExistingFolder(const QString& Path);
  // Whether FileName matches one of Masks ("*.*" needs a dot, "*" anything;
  // "*" and "?" wildcards, case ignored).
  static bool MatchesFileMasks(const QString& FileName, const QStringList& Masks);

signals:
  // The selected folder changed.
  void Change();

private:
  void ApplyFilters();
  void CheckVolumes();

  QFileSystemModel* fModel;
  QTimer* fVolumeTimer;
  QString fRootDir = QStringLiteral("/");
  int fOptions = TF_FOLDERS;
  QStringList fMasks{QStringLiteral("*.*")};
  bool fMaskUse = false;
  QStringList fVolumes;  // mount points last seen
};
