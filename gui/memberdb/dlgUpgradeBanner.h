#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// The small window shown while a database is upgraded: its message grows by
// one dot per tick up to eight dots, then shrinks back to three.
class TdlgUpgradeBanner : public QWidget {
  Q_OBJECT
public:
  explicit TdlgUpgradeBanner(QWidget* Parent = nullptr);

  void Timer1Timer();

  QLabel* lblMessage;
  QTimer* Timer1;

private:
  bool fGrowing = true;
};

// The message after Text at one tick; Growing tells the direction and turns
// at eight and at three dots.
QString NextUpgradeBannerText(const QString& Text, bool& Growing);

// Shows the banner, unless MainWindowVisible answers true or one is shown
// already; errors are ignored.
void ShowUpgradeBannerWindow(const std::function<bool()>& MainWindowVisible);
// Hides and frees the banner, when there is one; errors are ignored.
void HideUpgradeBannerWindow();
// The banner shown now, or none.
TdlgUpgradeBanner* UpgradeBannerWindow();
