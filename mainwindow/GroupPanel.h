#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QComboBox;
class QPushButton;
class QTimer;
class QWidget;
class TLinkLabel;
struct TSettingsRecords;
class TXjvCheckTreeView;
class TXjvTreeNode;
class Tfrmmain;
class TdmML;

// The size of the group panel along its free side: the saved size, or below
// 10 the default (25 % of the page's width on the left, at most 280; 30 %
// of its height on top, at most 200), never more than 67 % of the page.
int GroupPanelExtent(bool OnLeft, int Saved, int PageExtent);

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
  // Sizes the panel from the saved sizes and the page (the panel sits above the grid).
  void SetGroupPanelPosition(bool OnLeft);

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
  void CheckChangedRefresh();

  Tfrmmain& fWindow;
  QWidget* pnlGroups;
  TXjvCheckTreeView* trvShowGroups;
  QComboBox* cmbGroupSearch;
  QPushButton* btnShowGroups;
  QTimer* tmrUpdateFilter;
  bool fOnLeft = false;
  int fSavedHeight = 0, fSavedWidth = 0;  // [Defaults] GroupSearchPanelHeight and ...Width
  std::uint64_t fDueTick = 0;  // when the pending refresh is due
  bool fPending = false;
};
