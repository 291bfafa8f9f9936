#pragma once

#include <memory>

#include "gui/dialogs/options/OptionsPageWidget.h"

namespace Ui {
class TfraOptionsDatabase;
}

// The "Database" page: usage profile, searching, per-database settings,
// automatic optimisation, the member rules and the backup.
class TfraOptionsDatabase : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsDatabase(TOptionsPageContext& Context, QWidget* Parent);
  ~TfraOptionsDatabase() override;

  void ShowValues() override;
  void StoreValues() override;

  // The enabling rules of the boxes.
  void UpdateEnabled();
  void btnBrowseBackUpFolderClick();
  void btnSpecifyBackUpEmailClick();

private:
  std::unique_ptr<Ui::TfraOptionsDatabase> ui;
};
