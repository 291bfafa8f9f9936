#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;

// The live sending log: a read-only memo that keeps the last lines of the
// log while a send runs. Closing it clears the memo and reports its height.
class TdlgSendLog : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxLines = 200;

  explicit TdlgSendLog(QWidget* Parent = nullptr);

  // Appends Line, dropping the oldest lines beyond MaxLines.
  void AddLine(const QString& Line);
  QPlainTextEdit* Memo() const { return fMemo; }

  std::function<void(int Height)> OnStoreHeight;

protected:
  void reject() override;

private:
  // FormClose (the window closed or Esc): the memo cleared, the height stored.
  void FormClose();

  QPlainTextEdit* fMemo;
};
