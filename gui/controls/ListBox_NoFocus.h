#pragma once

#include <QListWidget>

// A list box that draws no focus rectangle around its current item.
class TListBox_NoFocus : public QListWidget {
  Q_OBJECT
public:
  explicit TListBox_NoFocus(QWidget* Parent = nullptr);
};
