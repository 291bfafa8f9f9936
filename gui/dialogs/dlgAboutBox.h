#pragma once

#include <QDialog>
#include <memory>

class QVariantAnimation;

namespace Ui {
class TdlgAboutBox;
}

// "About": the splash picture with the version, a "Web Site:" link that runs
// the main window's web-site command and an "E-mail:" link that writes to
// the sales address. Closing fades the window out over 750 ms.
class TdlgAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TdlgAboutBox(QWidget* Parent = nullptr);
  ~TdlgAboutBox() override;

  static constexpr int kFadeMs = 750;

public slots:
  void done(int Result) override;

private:
  std::unique_ptr<Ui::TdlgAboutBox> ui;
  QVariantAnimation* fFade = nullptr;
  int fResult = 0;
};

// Shows the about box modally.
void ShowAboutBox(QWidget* Owner);
