#pragma once

#include <QSize>

class QGroupBox;
class QLabel;
class QWidget;

// The "Preview" group of the picture dialogs: a centred picture label
// named "imgPreview" of at least MinimumSize.
struct TPreviewBox {
  QGroupBox* Box;
  QLabel* Image;
};
TPreviewBox MakePreviewBox(QWidget* Parent, QSize MinimumSize);
