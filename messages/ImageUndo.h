#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class TPictureToolFiles;

// The one picture edit that can be undone: the file before the last edit
// (Old) and the file the edit produced (New). Clearing the step discards
// Old through the tools' file record, so only a file the tools wrote and
// the document no longer uses is deleted.
class TImageUndo {
 public:
  using TReferencedFiles = std::function<QStringList()>;  // files the document points at

  TImageUndo(TPictureToolFiles& Files, TReferencedFiles Referenced);
  ~TImageUndo();  // runs Clear
  TImageUndo(const TImageUndo&) = delete;
  TImageUndo& operator=(const TImageUndo&) = delete;

  // Both names are set.
  bool CanUndo() const;
  // Clear, then keeps the pair.
  void SetStep(const QString& Old, const QString& New);
  // Discards Old (see above), then empties both names.
  void Clear();
  // Empties both names and deletes nothing.
  void Forget();
  // The pair (Old, New).
  std::pair<QString, QString> GetStep() const;

 private:
  TPictureToolFiles& Files;
  TReferencedFiles Referenced;
  QString Old;
  QString New;
};
