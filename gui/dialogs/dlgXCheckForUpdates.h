#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TSafeHtmlView;

// "Check for Updates": the update service's page about a newer version, in
// the safe viewer (no script runs, nothing is fetched, links open outside on
// a click), and how often the automatic check runs.
class TdlgXCheckForUpdates : public QDialog {
  Q_OBJECT
public:
  explicit TdlgXCheckForUpdates(QWidget* Parent = nullptr);

  // Days between automatic checks: "Monthly" 30, "Never" 0, else 7.
  int GetCheckFrequency() const;
  // 30 selects "Monthly", 0 "Never", anything else "Weekly".
  void SetCheckFrequency(int Days);
  // The page's designed size; a value of 0 or less keeps that side.
  void SetPageSize(int Width, int Height);
  // The page shown when the window opens.
  void SetReply(const QString& Reply) { fReply = Reply; }
  static void LoadBrowserHtml(TSafeHtmlView& Browser, const QString& Html);

  // The margins of the page and the bottom panel's height.
  static constexpr int kMarginLeft = 8, kMarginTop = 8, kMarginRight = 8, kMarginBottom = 0;
  static constexpr int kBottomHeight = 47;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FormShow();
  void btnlaterClick();

  TSafeHtmlView* webCheckForUpdates;
  QWidget* pnlBottom;
  QLabel* lblCheckFrequency;
  QComboBox* cmbCheckFrequency;
  QPushButton* btnlater;
  QString fReply;
};

// Shows Reply in the window modally (centred on Parent); Frequency is what
// the window shows first and what the user left in it.
void ShowUpdateAvailable(QWidget* Parent, const QString& Reply, int& Frequency);
