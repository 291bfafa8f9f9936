#pragma once

#include <QString>

// The page rules of the "Import Contacts" wizard: page 1 (file), page 2
// (mapping, in use only for multi-column files) and page 3 (group and
// options), their captions and the bottom buttons.
struct TImportWizardPages {
  int Page = 0;               // 0, 1 or 2
  bool MultipleColumns = false;

  bool InUse(int P) const { return P == 0 || P == 2 || (P == 1 && MultipleColumns); }
  // "Import Contacts (Step %d of %d)" over the pages in use.
  QString Caption() const;
  QString Heading() const;
  bool PreviousEnabled() const { return Page > 0; }
  bool FinishVisible() const { return Page == 2; }
  bool NextVisible() const { return !FinishVisible(); }
  // The next / previous page in use; the page itself at either end.
  int NextPage() const;
  int PreviousPage() const;
};
