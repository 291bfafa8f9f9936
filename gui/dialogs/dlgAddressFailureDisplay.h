#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

// "Processing Summary": the rejected address lines under a heading, with a
// link that saves them to a text file.
class TdlgAddressFailureDisplay : public QDialog {
  Q_OBJECT
public:
  TdlgAddressFailureDisplay(QWidget* Parent, const QStringList& Rejected, bool AskToContinue);

  QStringList Lines() const;
  // Saves the lines to FileName; false (after an error box) when it fails.
  bool SaveToFile(const QString& FileName);

private:
  void SaveToFileClick();

  QLabel* lblHeading;
  QPlainTextEdit* memFailures;
};

// Shows the rejected lines; with AskToContinue OK and Cancel (true only for
// OK), else "Close" alone (true).
bool ShowAddressFailures(QWidget* Owner, const QStringList& Rejected, bool AskToContinue);
