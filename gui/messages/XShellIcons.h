#pragma once

#include <QObject>
#include <QString>

class TImageList;

// The desktop's file icons as two image lists (16 and 32 pixels) shared by
// every TXShellIcons of the program: GetShellIconIndex adds a file type's
// icon on first use, and the lists of every component see it.
class TXShellIcons : public QObject {
  Q_OBJECT
public:
  explicit TXShellIcons(QObject* Owner = nullptr);
  ~TXShellIcons() override;

  const TImageList& SmallImages() const;
  const TImageList& LargeImages() const;

private:
  void LoadSystemImageLists();
  void FreeImageLists();
  bool fLoaded = false;  // the shared lists were made for this component
};

// The index of FileName's icon in the shared lists, or -1 when the desktop
// gives none (index 0 is kept empty and counts as none).
int GetShellIconIndex(const QString& FileName);
