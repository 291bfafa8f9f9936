#pragma once

#include <QString>
#include <QStringList>

// The rules of the attachment list that need no widgets: duplicates, the
// list's height, the state of its popup menu and how an entry is shown.

// Entry is already in Entries. Paths are compared exactly: two paths that
// differ only in letter case name two files.
bool AttachmentListContains(const QStringList& Entries, const QString& Entry);
// The entries of a stored text (one a line, CR LF or LF), blank lines left out.
QStringList AttachmentMemoLines(const QString& Text);
// Rows shown for Count entries: the count clamped to 1..3.
int AttachmentRows(int Count);
// Height of the list for Count entries with ItemHeight rows, the list's
// top and bottom Margins and a single border's 4 pixels when Bordered.
int AttachmentListHeight(int Count, int ItemHeight, int Margins, bool Bordered);

// What the popup menu of the list shows for Count entries and a selection.
struct TAttachmentMenuState {
  bool SelectAllVisible = false;
  bool DisplayAllVisible = false;
  bool RemoveEnabled = false;
  bool DisplayEnabled = false;
  bool AddVisible = true;
  bool RemoveVisible = true;
};
TAttachmentMenuState AttachmentMenuState(int Count, bool HasSelection, bool ReadOnly);

// The icon an entry is drawn with.
enum class TAttachmentIcon { Embedded, ShellIcon, GenericFile, Personalized, Missing };

// How one entry is drawn: text, size suffix, icon and whether bold italic.
struct TAttachmentLook {
  QString Text;
  QString Suffix;
  TAttachmentIcon Icon = TAttachmentIcon::GenericFile;
  bool BoldItalic = false;
  QString Path;  // the entry's file path
};
// HasShellIcon: whether the desktop gives an icon for the existing file.
TAttachmentLook AttachmentLook(const QString& Entry, bool HasShellIcon);
