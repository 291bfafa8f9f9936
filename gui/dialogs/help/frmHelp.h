#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

#include "dialogs/help/HelpPanelRules.h"

class QStackedWidget;
class QScrollArea;
class TfrmHelpModeBox;

// What the help panel's links and boxes reach in the main window.
struct THelpPanelServices {
  std::function<void(THelpTaskAction Action)> RunTask;     // "Do it!"
  std::function<void(int OptionsPage)> ShowSettings;       // "Settings"
  std::function<void(const QString& Topic)> ShowTopic;     // "More Info", "More Help"
  std::function<void(const QUrl& Address)> OpenWebPage;    // the maker's pages
  std::function<void(int Mode)> SwitchMode;                // a mode box
  std::function<THelpContentInput()> ContentInput;         // the settings the content follows
  // The web address of a "More Help" link by its setting; empty hides it.
  std::function<QString(const QString& Setting)> WebAddress;
};

// The getting-started panel: page 0 of common tasks and the pages 1 to 4 of
// mode boxes. A click on a box posts its mode to SwitchMode, which runs
// after the click's handler has returned.
class TfrmHelp : public QWidget {
  Q_OBJECT
public:
  explicit TfrmHelp(THelpPanelServices Services, QWidget* Parent = nullptr);
  ~TfrmHelp() override;

  // Makes page Index (0 to 4) active.
  void SetPage(int Index);
  int PageIndex() const;
  // The active page's title.
  QString GetPageTitle() const;
  // Gives the focus to the active page's scroll box.
  void FocusPage();
  // Refreshes the texts and box states that follow the settings.
  void UpdateContent();
  // The box of Mode; null when no page has one.
  TfrmHelpModeBox* ModeBox(int Mode) const;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QWidget* BuildTasksPage();
  QWidget* BuildModesPage(int Page);
  void RunFirstLink(const THelpTask& Task);
  void PostModeSwitch(int Mode);

  THelpPanelServices fServices;
  QStackedWidget* fPages;
  QVector<QScrollArea*> fScrollBoxes;
  QVector<TfrmHelpModeBox*> fBoxes;
};

// A mode box: title, detail and button, all carrying the mode as tag; grey
// under the mouse, RGB (242, 242, 242) while disabled.
class TfrmHelpModeBox : public QWidget {
  Q_OBJECT
public:
  TfrmHelpModeBox(const THelpModeBox& Box, QWidget* Parent);
  int Tag() const { return fMode; }
  // Enables or disables the box and its children and sets its colour.
  void SetBoxEnabled(bool Enabled);
  TRgb Colour() const;

signals:
  void Clicked(int Mode);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void SetColour(const TRgb& Colour);

  int fMode;
  TRgb fColour = kHelpBoxRgb;
};
