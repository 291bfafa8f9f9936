#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "dialogs/options/DBAdvancedOptions.h"

struct TSettingsRecords;
namespace Ui {
class TdlgOptionsDBAdvanced;
}

// "Advanced Options" of the database options: rarely changed database,
// member and display settings and the star status of members. OK stores the
// values into the in-memory settings (saved with the next save of all
// settings); Cancel stores nothing.
class TdlgOptionsDBAdvanced : public QDialog {
  Q_OBJECT
public:
  // Records: the program's settings (not owned). ShowExtraAdvancedOptions
  // opens the extra list; empty disables its button.
  TdlgOptionsDBAdvanced(TSettingsRecords& Records, std::function<void()> ShowExtraAdvancedOptions,
                        QWidget* Parent = nullptr);
  ~TdlgOptionsDBAdvanced() override;

  void FormShow();
  void btnOKClick();
  void btnHelpClick();
  void btnEditIgnoreDomainsClick();
  void btnExtraAdvancedOptionsClick();
  // The unit labels follow the criterion.
  void cmbStarStatusCriteriaChange();

private:
  TDBAdvancedValues Edited() const;

  std::unique_ptr<Ui::TdlgOptionsDBAdvanced> ui;
  TSettingsRecords& fRecords;
  std::function<void()> fShowExtra;
  TDBAdvancedValues fShown;  // the values as FormShow showed them
};

// Opens the window modally over Records; true when OK stored its values.
bool ShowDBAdvancedOptions(TSettingsRecords& Records, std::function<void()> ShowExtraAdvancedOptions,
                           QWidget* Owner);
