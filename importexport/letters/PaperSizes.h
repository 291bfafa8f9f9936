#pragma once

#include <QList>
#include <QString>

// The label panel's paper-size list: "Custom Size" first, then the standard
// page sizes, portrait.
struct TPaperSize {
  QString Name;
  int Id = -1;         // the standard size's id; -1 for "Custom Size"
  double Width = 0;    // in the unit the list was made for
  double Height = 0;
};

QList<TPaperSize> FillPaperSizes(bool Inches);
// The index in Sizes of the paper of Width by Height (within half a
// millimetre); 0 ("Custom Size") when none matches or a side is 0 or less.
int MatchPaperSize(const QList<TPaperSize>& Sizes, double Width, double Height, bool Inches);
