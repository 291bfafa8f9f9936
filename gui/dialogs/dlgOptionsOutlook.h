#pragma once

#include <QDialog>

#include <memory>

struct TOutlookSettings;

namespace Ui {
class TdlgOptionsOutlook;
}

// "Outlook Integration Options": the mail client's sending switches, the
// Extended MAPI and Exchange boxes and what deleting does. OK stores the
// choices in Settings; the toolbar combo waits for the add-in's
// registration and is disabled with a hint meanwhile.
class TdlgOptionsOutlook : public QDialog {
  Q_OBJECT
public:
  TdlgOptionsOutlook(TOutlookSettings& Settings, int EmailSoftware, QWidget* Parent = nullptr);
  ~TdlgOptionsOutlook() override;
  void accept() override;

private:
  void UpdateExchange();

  std::unique_ptr<Ui::TdlgOptionsOutlook> ui;
  TOutlookSettings& fSettings;
};

// Shows the window over Settings; true after OK.
bool ShowOutlookOptions(TOutlookSettings& Settings, int EmailSoftware, QWidget* Parent);
