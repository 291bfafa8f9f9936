#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <Qt>

// The selection of the "Crop Image" window, in picture pixels, with its two
// corners as drawn (not normalised).
class TCropSelection {
public:
  static inline const QString kInvalidSelection = QStringLiteral("You have not made a valid selection");
  static inline const QString kCropFailed = QStringLiteral("An error was encountered cropping your image.");

  bool Exists = false;
  QPoint First;   // the corner the drawing started at
  QPoint Second;  // the opposite corner

  // The first selection of a picture of Size: inset by a fifth of the width
  // and height on every side.
  static TCropSelection Initial(const QSize& Size);
  // "Crop Image (x1, y1, x2, y2)", or "Crop Image" without a selection.
  QString Caption() const;
  // An arrow key released: alone it moves the selection by a pixel, with
  // exactly Shift it grows the matching side (left and up move the first
  // corner, right and down the second). False when nothing changed.
  bool KeyUp(int Key, Qt::KeyboardModifiers Modifiers);
  QRect Normalized() const;
  // A selection exists and its normalised width and height are above 0.
  bool IsValid() const;
};

// Writes the cut-out Rect of the picture in Source to Dest by Dest's
// extension (a JPEG file with JpegQuality), through a temporary file. The
// picture is read with the size bound of ReadBoundedImage. False with
// Error set when the picture cannot be read or the file not written.
bool CropImageToFile(const QString& Source, const QString& Dest, const QRect& Rect, int JpegQuality, QString* Error);
