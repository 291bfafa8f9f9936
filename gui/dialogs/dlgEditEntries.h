#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QLineEdit;
class TXFormPlacement;

namespace Ui {
class TdlgEditEntries;
}

// "Edit Items": a list of entries, one a line, with buttons to load a text
// file and to paste. Its placement is remembered in the settings file.
class TdlgEditEntries : public QDialog {
  Q_OBJECT
public:
  explicit TdlgEditEntries(QWidget* Parent = nullptr);
  ~TdlgEditEntries() override;

  void SetHeading(const QString& Heading);
  void SetNote(const QString& Note);
  void SetLines(const QStringList& Lines);
  QStringList Lines() const;

private:
  std::unique_ptr<Ui::TdlgEditEntries> ui;
  TXFormPlacement* fPlacement;
};

// Opens the dialog over Items; on OK the entries that pass Flags (see
// TEntryListFlag) replace Items and the result is true. Cancel leaves Items
// as they are and returns false. Empty Heading or Note keep the form's texts.
bool EditEntryList(QWidget* Owner, const QString& Caption, int Flags, QStringList& Items, const QString& Note,
                   const QString& Heading);
// EditEntryList over the comma list in Control's text, written back on OK.
bool EditCommaList(QLineEdit* Control, QWidget* Owner, const QString& Caption, int Flags, const QString& Note,
                   const QString& Heading);
