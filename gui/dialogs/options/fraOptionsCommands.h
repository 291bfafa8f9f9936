#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsCommands;
}

// The "Commands" page: the command word lists with their summaries, the
// command addresses and switches, and the remote administration settings.
class TfraOptionsCommands : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsCommands(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsCommands() override;

  void ShowValues() override;
  void StoreValues() override;
  // Refills the summaries: all of them, or only the empty ones.
  void UpdateListSummaries(bool All);

private:
  std::unique_ptr<Ui::TfraOptionsCommands> ui;
};
