#pragma once

#include <QDialog>

#include <functional>

#include "foundation/DateRoutines.h"
#include "gui/memberdb/GroupEditRules.h"

class QAbstractBarSeries;
class QBarSet;
class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableWidget;
class QTabWidget;
class QTimer;
class TXDataGrid;
class TXjvCheckTreeView;
class TdmML;

// "Edit Group" / "Create Group": a group's name, description, joining and
// member sending, reply address and sending profile, its six message choices,
// its statistics summary, history and charts. The row is written only at OK
// (CreateGroup or ModifyGroup).
class TdlgGroupEdit : public QDialog {
  Q_OBJECT
public:
  // GroupName '' creates a group under ParentID. REQUIRES: a live group of
  // that name when given (ShowGroupEditDialog checks).
  TdlgGroupEdit(TdmML& DM, const QString& GroupName, bool MemberSendingAllowed, bool SubDoubleOptEnabled,
                bool UnsubDoubleOptEnabled, int ParentID, bool OpenMessagesTab, QWidget* Parent = nullptr);
  ~TdlgGroupEdit() override;

  bool IsNew() const { return fIsNew; }
  int GroupID() const { return fGroupID; }
  // The properties the controls say, as written at OK.
  TGroupProperties Properties() const;
  // The OK checks, then the write; the window closes when both succeed.
  void btnOKClick();
  // The pages built on their first visit.
  void BuildGroupHistory();
  void DrawCharts();
  bool HistoryBuilt() const { return fHistoryBuilt; }
  bool ChartsDrawn() const { return fChartsDrawn; }
  int HistoryBuildCount() const { return fHistoryBuildCount; }
  TDateTime ChartEndDate() const { return fChartEnd; }
  void UpdateMessageControlStatus();
  void FillStatistics();
  void AddHistoryItem(const QString& Text);
  // The history rows the grid shows: Date, History, then the row's code,
  // e-mail, movement and total (or history index) in hidden columns.
  QStandardItemModel* HistoryRows() const { return fHistoryRows; }
  // The delayed messages of the welcome message (Welcome) or the reminder,
  // after the one-time warning; false when the user stops at the warning.
  bool EditDelayedMessages(bool Welcome);
  // "Edit Addresses..." of the reply-address combo: the list file edited,
  // the combo refilled.
  void EditReplyAddresses();
  // "Specify...": an address asked for (again while invalid), put first in
  // the list file and chosen.
  void SpecifyReplyAddress();

  QTabWidget* pgcGroup;
  QWidget *tabGeneral, *tabMessages, *tabHistory, *tabCharts;
  QLineEdit* edtGroupName;
  QPlainTextEdit* memDescription;
  QCheckBox *chkNotLocked, *chkAllowUserSending, *chkCustomReplyAddress, *chkCustomSendingProfile;
  QComboBox *cmbCustomReplyAddress, *cmbCustomSendingProfile, *cmbStatistics;
  QPushButton* btnCustomReplyAddress;
  QWidget* grpStatistics;
  QTableWidget* sgdStatistics;
  QComboBox *cmbSubscribeAck, *cmbUnsubscribeAck, *cmbWelcomeMessage, *cmbSubscribeDoubleOpt,
      *cmbUnsubscribeDoubleOpt, *cmbReminderMessage;
  QLabel *lblSubscribeDoubleOpt, *lblUnsubscribeDoubleOpt, *lblOptIn;
  QPushButton *btnSubscribeAck, *btnUnsubscribeAck, *btnWelcomeMessage, *btnReminderMessage,
      *btnEditSubscribeDoubleOptIn, *btnEditUnsubscribeDoubleOptIn, *btnWelcomeMessageDelayed,
      *btnReminderMessageDelayed;
  TXDataGrid* dxgGroupHistory;
  QPushButton *btnAddHistory, *btnViewMessage;
  QComboBox* cmbCharts;
  QPushButton *btnMembershipOlder, *btnMembershipNewer;
  QChartView *chtMembership, *chtActivity;
  QLineSeries* srsMembership;
  QAbstractBarSeries* srsActivity;
  QBarSet *setSubscribes, *setUnsubscribes, *setDeletes, *setBounces;
  QTimer* tmrUpdateCharts;
  QPushButton *btnOK, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void CreateComponents();
  void LoadGroup(const QString& GroupName);
  void PageChanged(int Index);
  void HistoryRowClicked(int Row);
  void HistoryRowActivated(int Row);
  void DeleteHistoryRow(int Row);
  void ShiftChartPeriod(int Direction);
  void FillReplyAddresses(const QString& Current);
  QString HistoryCell(int Row, int Column) const;
  QComboBox* Choice(int Kind) const;

  TdmML& fDM;
  bool fIsNew = true;
  int fGroupID = -1;
  int fParentID = -1;
  bool fMemberSendingAllowed, fSubDoubleOpt, fUnsubDoubleOpt;
  TDateTime fChartEnd = 0;
  TDateTime fFirstStatsDate = -1;
  bool fHistoryBuilt = false;
  bool fChartsDrawn = false;
  int fHistoryBuildCount = 0;
  QStandardItemModel* fHistoryRows = nullptr;
  QString fLastReplyAddress;  // the reply address before "Edit Addresses..." was chosen
};

// The settings the editor reads (installed with the editor's services).
TGroupEditSettings& GroupEditSettings();

// Opens the editor on the named group ('' a new group); Name is the group's
// name after OK, '' after Cancel. An unknown name shows "The group, %s,
// could not be located." and opens nothing.
void ShowGroupEditDialog(TdmML& DM, TXjvCheckTreeView* TreeView, const QString& GroupName, bool MemberSendingAllowed,
                         bool SubDoubleOptEnabled, bool UnsubDoubleOptEnabled, int ParentID, bool OpenMessagesTab,
                         QString& Name);
// True when OK was pressed.
bool EditGroupByName(TdmML& DM, TXjvCheckTreeView* TreeView, const QString& GroupName, bool MemberSendingAllowed,
                     bool OpenMessagesTab, bool UnsubDoubleOptEnabled, bool SubDoubleOptEnabled);
// A new group under ParentID; Name its name ('' when cancelled).
void EditGroupInTree(TdmML& DM, TXjvCheckTreeView* TreeView, bool MemberSendingAllowed, bool SubDoubleOptEnabled,
                     int ParentID, bool UnsubDoubleOptEnabled, QString& Name);

// The message editors of a group's own messages (kinds of
// TGroupMessageKind; 6 and 7 the delayed lists of the welcome and reminder)
// for the message-file ID. Without a provider it says the editor is not
// available yet.
void SetGroupMessageEditorHook(std::function<void(int Kind, int FileID, QWidget* Owner)> Hook);
void EditGroupMessage(int Kind, int FileID, QWidget* Owner);

// Edits the addresses of a list file's entries (one per line); false when
// cancelled. Without a provider nothing is edited.
void SetAddressListEditorHook(std::function<bool(QWidget* Owner, QStringList& Addresses)> Hook);
bool EditAddressList(QWidget* Owner, QStringList& Addresses);
