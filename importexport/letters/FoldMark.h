#pragma once

// The fold mark of a letter page: a short line one third of the page down
// (less 360 twips) from the page's left edge to 1.5 cm, or to 36 twips
// before the left margin when that is narrower. Measures in pixels of a
// device of Dpi dots per inch.
struct TFoldMark {
  double Top = 0;       // from the page's top edge
  double Right = 0;     // from the page's left edge
  double PenWidth = 1;  // Dpi / 72
};

TFoldMark FoldMarkOnPage(double PageHeight, double LeftMargin, double Dpi);
