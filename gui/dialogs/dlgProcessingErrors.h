#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "dialogs/CachedDoubleStringList.h"

class QTreeWidgetItem;

namespace Ui {
class TdlgProcessingErrors;
}

// "Processing Summary": a heading and the failures of a batch grouped by
// reason (or, as the removal record, the lines of one record), which can be
// copied and saved as text. Texts from outside are shown as plain text.
class TdlgProcessingErrors : public QDialog {
  Q_OBJECT
public:
  explicit TdlgProcessingErrors(QWidget* Parent = nullptr);
  ~TdlgProcessingErrors() override;

  // The failure tree; with AskToContinue the buttons are OK and Cancel,
  // else Close alone; the "Always show processing errors" box only with
  // ShowAlwaysBox. Failures is sorted in place.
  void ShowFailures(const QString& Heading, QStringList& Failures, bool AskToContinue, bool ShowAlwaysBox);
  // The removal record: caption "Removal record", "Details:" and the lines.
  void ShowRecord(const QString& Heading, const QStringList& Lines);

  // The text Copy puts on the clipboard: the whole tree (heading first)
  // unless two or more nodes are selected, then those nodes.
  QString CopyText() const;
  // The whole text, as Save writes it.
  QString WholeText() const;
  void CopyToClipboard();
  // Writes WholeText to FileName; false, after telling the user, when it cannot.
  bool SaveToFile(const QString& FileName);
  // The removal annotations of the addresses.
  TCachedDoubleStringList RemovalDateLookup;
  bool AlwaysShowBoxShown() const;
  bool AlwaysShowChecked() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QList<QTreeWidgetItem*> TreeNodes() const;

  std::unique_ptr<Ui::TdlgProcessingErrors> ui;
  QString fHeading;
  QStringList fRecordLines;  // removal record: the lines as given
  bool fRecordMode = false;
};

// Shows the summary modally; true for OK (with AskToContinue) or for any
// close (without). Failures is sorted in place.
bool ShowProcessingSummary(const QString& Heading, QStringList& Failures, bool AskToContinue, bool ShowAlwaysBox);
// Shows one removal record modally: Text's lines in the list.
void ShowRemovalRecord(const QString& Heading, const QString& Text);
// The same with the lines already split.
void ShowRemovalRecordLines(const QString& Heading, const QStringList& Lines);
