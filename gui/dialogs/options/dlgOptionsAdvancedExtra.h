#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "dialogs/options/AdvancedOptionsList.h"

namespace Ui {
class TdlgOptionsAdvancedExtra;
}

// "Extra Advanced Options": the settings of "Settings.ini" that no other
// window offers, listed from "AdvOptions.ddt", filtered by category or text,
// and written one value per Update or Reset. Secrets show only as a mask.
class TdlgOptionsAdvancedExtra : public QDialog {
  Q_OBJECT
public:
  // List: the options and their values (not owned).
  explicit TdlgOptionsAdvancedExtra(TAdvancedOptionsList& List, QWidget* Parent = nullptr);
  ~TdlgOptionsAdvancedExtra() override;

  // Lists the options the category combo and the filter select; a failure
  // is shown and stops the listing.
  void ListOptions();
  // Shows the selected row's option; FromClick keeps the box while it
  // already shows that option.
  void ShowDetails(bool FromClick);
  void btnUpdateClick();
  void btnResetClick();
  bool Changed() const { return fList.Changed(); }

private:
  int SelectedLine() const;
  void RunAndShow(const std::function<void()>& Action);

  std::unique_ptr<Ui::TdlgOptionsAdvancedExtra> ui;
  TAdvancedOptionsList& fList;
  QString fShownName;  // the display name the box shows
  bool fValueEdited = false;
};

// What the window needs of the program.
struct TExtraAdvancedOptionsServices {
  std::function<void()> SaveEntries;   // saves every setting to "Settings.ini"
  std::function<void()> LoadSettings;  // reloads every setting from it
  QString OptionsFileName;             // "AdvOptions.ddt" in the program folder
  QString SettingsIniFileName;
};

// Saves all settings, shows the window modally and, when an option was
// written (also when the window ends by an exception), reloads all settings.
// Raises EError "Options could not be read" when saving fails and "Could not
// find options file: " with the path when the list is missing; the window
// does not open then. True when an option was changed.
bool ShowExtraAdvancedOptions(const TExtraAdvancedOptionsServices& Services, QWidget* Owner);
