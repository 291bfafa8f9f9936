#pragma once

#include <QDialog>

#include <array>
#include <memory>

#include "dialogs/options/OptionsPages.h"
#include "gui/dialogs/options/OptionsPageWidget.h"
#include "gui/dialogs/options/OptionsWindowServices.h"

class QTabWidget;
class TOptionsModel;
struct TSettingsRecords;
namespace Ui {
class TdlgOptions;
}

// "Options": the program-wide settings window. Twelve pages in their fixed
// order with the tabs on the left; each page is a widget over its part of
// the model (pages not built yet say so). OK checks the values, stores them
// all or nothing into the settings records and saves; Cancel stores nothing.
class TdlgOptions : public QDialog {
  Q_OBJECT
public:
  // Model: loaded from Live (not owned); Live: the program's records, which
  // OK replaces.
  TdlgOptions(TOptionsModel& Model, TSettingsRecords& Live, TOptionsWindowServices Services,
              QWidget* Parent = nullptr);
  ~TdlgOptions() override;

  void FormCreate();
  // Fills every page from the model; a failure is shown and the window
  // still opens with what was loaded.
  void FormShow();
  void btnOKClick();
  void btnHelpClick();
  // Hides the Groups page's "Group Options" box.
  void HideGroupOptions(bool Hide);

  void SetActivePage(TOptionsPage Page);
  TOptionsPage ActivePage() const;
  // Only Page's tab shown ("ISP Limits" stays beside "Sending Email").
  void ShowOnlyPage(TOptionsPage Page);
  // The page's widget; null for a page not built yet.
  TOptionsPageWidget* Page(TOptionsPage Page) const { return fPages[OptionsPageIndex(Page)]; }
  QTabWidget* PageControl() const;
  bool Loaded() const { return fLoaded; }

protected:
  void showEvent(QShowEvent* Event) override;
  // Ctrl+A in a group combo (the window previews the keys of its combos).
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void StoreAllValues();
  void ShowAllValues();
  void RefillGroupCombos();
  void RenameGroup(const QString& OldName, const QString& NewName);
  // A page's switch changed: the other pages and the page images follow.
  void PageSwitchChanged();
  void UpdatePageImages();

  std::unique_ptr<Ui::TdlgOptions> ui;
  TOptionsModel& fModel;
  TSettingsRecords& fLive;
  TOptionsWindowServices fServices;
  TOptionsPageContext fContext;
  std::array<TOptionsPageWidget*, kOptionsPageCount> fPages{};
  bool fLoaded = false;  // False while FormShow fills the controls
  bool fShown = false;
};
