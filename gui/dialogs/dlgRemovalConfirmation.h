#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "dialogs/RemovalConfirmation.h"

namespace Ui {
class TdlgRemovalConfirmation;
}

// The acknowledgement and confirmation boxes of a removal for one reason.
struct TRemovalAckBoxes {
  bool AckEnabled = false, AckChecked = false;
  bool ConfirmEnabled = false, ConfirmChecked = false;
  QString AckCaption, ConfirmCaption;  // '' keeps the designed caption
};

// What the window needs of the program's acknowledgement templates: the
// boxes for a removal action ("ALL GROUPS"), with the remembered choices,
// and the remembering of the user's choices on "Yes".
struct TRemovalAckHost {
  std::function<TRemovalAckBoxes(int Action)> SetupBoxes;
  std::function<void(bool Acknowledge, bool Confirm)> SaveBoxes;
};

// "Confirm Removal": the reason of removing Count members (or
// subscriptions), the acknowledgement boxes and "Never show this
// confirmation". "Yes" stores the choices in Settings and the host.
class TdlgRemovalConfirmation : public QDialog {
  Q_OBJECT
public:
  TdlgRemovalConfirmation(QWidget* Owner, int Count, bool Subscriptions, const QString& MemberName,
                          TRemovalSettings& Settings, TRemovalAckHost Host);
  ~TdlgRemovalConfirmation() override;

  // The chosen removal action.
  int Action() const;
  void accept() override;

private:
  void ReasonChanged();

  std::unique_ptr<Ui::TdlgRemovalConfirmation> ui;
  int fCount;
  TRemovalSettings& fSettings;
  TRemovalAckHost fHost;
};

// The removal action chosen (-9, -1 or 9), kRemovalNo when the user said
// No; without a window for a single admin deletion that needs none.
int ConfirmRemoval(QWidget* Owner, int Count, bool Subscriptions, const QString& MemberName,
                   TRemovalSettings& Settings, const TRemovalAckHost& Host);
