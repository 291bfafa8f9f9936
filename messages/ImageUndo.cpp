/*
 * Remembers one pair of file names; replacing the pair or destroying the object passes the old
 * file to Discard.
 */
#include "messages/ImageUndo.h"

#include "messages/PictureToolFiles.h"

TImageUndo::TImageUndo(TPictureToolFiles& Files, TReferencedFiles Referenced)
    : Files(Files), Referenced(std::move(Referenced)) {}

TImageUndo::~TImageUndo() { Clear(); }

bool TImageUndo::CanUndo() const { return !Old.isEmpty() && !New.isEmpty(); }

void TImageUndo::SetStep(const QString& OldFile, const QString& NewFile) {
  Clear();
  Old = OldFile;
  New = NewFile;
}

void TImageUndo::Clear() {
  // The referenced files are asked for at this moment, not when the step was set; without a
  // callback the list is empty.
  if (!Old.isEmpty()) Files.Discard(Old, Referenced ? Referenced() : QStringList());
  Forget();
}

void TImageUndo::Forget() {
  Old.clear();
  New.clear();
}

std::pair<QString, QString> TImageUndo::GetStep() const { return {Old, New}; }
