#pragma once

#include <QSet>
#include <QWidget>

#include "messages/editor/EditorCommandBarHook.h"

class QComboBox;
class QFontComboBox;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolButton;

// The editor frame's commands laid out for a window that edits a message:
// the menus File, Edit, Insert, Format and Tools over the tabs "Home",
// "Format", "Picture" and "Table" with their groups. Every button and item
// is one of the frame's actions; the font boxes and colour buttons are the
// frame's host controls.
class TEditorCommandBar : public QWidget {
  Q_OBJECT
public:
  TEditorCommandBar(TfraEditor& Editor, QWidget* Parent, const TEditorCommandBarOptions& Options);

  QMenuBar* MenuBar() const { return fMenuBar; }
  QTabWidget* Tabs() const { return fTabs; }
  QMenu* RecentMenu() const { return fRecentMenu; }
  // The object names of every action its buttons and menus reach, submenus included.
  QSet<QString> ActionNames() const;
  // Shows the groups and tabs the editor's feature bits allow.
  void ApplyFeatures();

private:
  QWidget* AddGroup(QWidget* Page, const char* Name, const QString& Title, const std::vector<const char*>& Actions);
  void AddMenu(const char* Name, const QString& Title, const std::vector<const char*>& Items);

  TfraEditor& fEditor;
  QMenuBar* fMenuBar;
  QTabWidget* fTabs;
  QMenu* fRecentMenu;
  QFontComboBox* fFontName;
  QComboBox* fFontSize;
  QToolButton* fColor;
  QToolButton* fBGColor;
};

// Installs the bar as the editor's command bar.
void InstallEditorCommandBar();
