#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QComboBox;
class QPushButton;
class QSplitter;
class QTimer;
class QWidget;
class TLinkLabel;
struct TSettingsRecords;
class TXjvCheckTreeView;
class TXjvTreeNode;
class Tfrmmain;
class TdmML;

// The group panel's default size on a page of PageWidth x PageHeight: the
// width the smaller of 25 % of the page's width and 280, the height the
// smaller of 30 % of its height and 200.
struct TGroupPanelSize {
  int Width = 0;
  int Height = 0;
};
TGroupPanelSize GetDefaultGroupPanelSize(int PageWidth, int PageHeight);
// The size of the group panel along its free side: the saved size, or below
// 10 the default, never more than 67 % of the page (a size saved on a larger
// screen never hides the grid) and never negative.
int GroupPanelExtent(bool OnLeft, int Saved, int PageExtent);
// The value the settings remember for a panel of Current pixels: 0 when it
// is the default size, else Current.
int RememberedGroupPanelExtent(int Current, int Default);

// The group panel of the Groups view (pnlGroups): the check tree of the
// database's groups, the show/hide choice, Select All and Deselect All, and
// "Search Groups" when searching is not automatic. With automatic searching
// a check change restarts the filter timer; the view is refreshed once the
// program clock has passed the interval after the last change.
class TGroupPanel : public QObject {
public:
  TGroupPanel(Tfrmmain& Window, QWidget* Panel, TXjvCheckTreeView* Tree, QComboBox* Choice, QPushButton* Button,
              QTimer* FilterTimer);
  ~TGroupPanel() override;

  // Automatic searching, cascading, the sizes and sorting from the settings.
  void ApplySettings(const TSettingsRecords& Records);
  void CollectSettings(TSettingsRecords& Records) const;
  // Fills the tree from the open database keeping the checks (empty without one).
  void Reload();
  void Clear();

  bool IsGroupSearchAutomatic() const;
  void SetGroupSearchAutomatic(bool On);
  bool IsGroupTreeCascading() const;
  void SetGroupTreeCascading(bool On);
  bool IsGroupPanelOnLeft() const { return fOnLeft; }
  // Docks the panel left of or above the grid (its splitter) with its saved
  // size, or the default size when none is saved.
  void SetGroupPanelPosition(bool OnLeft);
  // Stores the shown panel's width (docked left) or height (on top) as the
  // saved size, 0 when it is the default.
  void RememberGroupPanelSize();
  int SavedWidth() const { return fSavedWidth; }
  int SavedHeight() const { return fSavedHeight; }

  // The checked names joined by "," and their number.
  int GetCheckedGroups(QString& Text) const;
  // The checked (or the selected) groups' IDs.
  QString GetCheckedGroupIDs() const;
  // The group to preselect for adding / removing members.
  QString GetCurrentGroups() const;
  QString GetCurrentRemovalGroups() const;
  QString LastAddGroups, LastRemovalGroups;

  // Selects the Groups view with the groups checked, shown or hidden, and refreshes.
  void ShowGroupsAndFilter(const QString& GroupText, bool Hide);
  // Before sending from the window: offers to show groups checked but not
  // shown yet, and runs a pending filter timer at once.
  void ConfirmShowPendingGroups();

  // Handlers.
  void trvShowGroupsClick();
  void trvShowGroupsNodeCheckedChange();
  void btnShowGroupsClick(bool Shift);
  void cbxShowGroupsDblClick();
  void cmbGroupSearchChange();
  void lnkGroupsSelectAllClick();
  void lnkGroupsDeselectAllClick();
  // The filter timer's tick: refreshes once the interval after the last
  // change has passed on the program clock.
  void tmrUpdateFilterTimer();

  TLinkLabel* lnkGroupsSelectAll;
  TLinkLabel* lnkGroupsDeselectAll;

private:
  TdmML* Database() const;
  QWidget* Page() const;  // the Mailing List page
  void CheckChangedRefresh();

  Tfrmmain& fWindow;
  QWidget* pnlGroups;
  QSplitter* splGroups;  // the panel and the grid; null when the panel stands alone
  TXjvCheckTreeView* trvShowGroups;
  QComboBox* cmbGroupSearch;
  QPushButton* btnShowGroups;
  QTimer* tmrUpdateFilter;
  bool fOnLeft = false;
  int fSavedHeight = 0, fSavedWidth = 0;  // [Defaults] GroupSearchPanelHeight and ...Width
  std::uint64_t fDueTick = 0;  // when the pending refresh is due
  bool fPending = false;
};
