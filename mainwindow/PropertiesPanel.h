#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;
class Tfrmmain;
class TfraMemberProperties;

// The properties area pnlProperties of the main window: the member
// properties frame in the member views, the send-task properties frame in
// the sending-task views, each wanted by its panel flag. The panel is
// rebuilt from a posted message (2029) after the event that asked for it,
// with at most one rebuild in the queue.
class TPropertiesPanel : public QObject {
  Q_OBJECT
public:
  // Fills Panel (pnlProperties, the window's child).
  TPropertiesPanel(Tfrmmain& Window, QWidget* Panel);
  ~TPropertiesPanel() override;
  TPropertiesPanel(const TPropertiesPanel&) = delete;
  TPropertiesPanel& operator=(const TPropertiesPanel&) = delete;

  // Hides the panel when the mode's flag is off, else posts a rebuild.
  void UpdatePropertiesPanel();
  // Message 2029: builds and frees the frames, shows the current record.
  void _UpdatePropertiesPanel();
  bool RebuildPosted() const { return fRebuildPosted; }
  // Forgets the record shown and updates the panel (it reloads).
  void RefreshProperties();

  TfraMemberProperties* MemberFrame() const;
  QWidget* TaskFrame() const { return fTaskFrame; }
  QPushButton* SaveButton() const { return btnSaveMemberProperties; }
  QPushButton* CancelButton() const { return btnCancelMemberProperties; }

  // The member frame is shown and one of its text editors is active.
  bool IsEditingMemberProperties() const;
  // The member frame holds unsaved edits (its Save and Cancel buttons show):
  // with Ask the user is asked "You have made changes to this member.  Save
  // these changes?"; Yes (or no Ask) saves. The buttons are hidden and
  // message 2028 posted in every case.
  void ConfirmPendingMemberChanges(bool Ask);

  void btnSaveMemberPropertiesClick();
  void btnCancelMemberPropertiesClick();

private:
  void ShowButtons(bool Show);
  void ShowCurrentMember();
  void ShowCurrentTask();

  Tfrmmain& fWindow;
  QWidget* pnlProperties;
  QWidget* pnlMemberPropertiesButtons;
  QPushButton* btnSaveMemberProperties;
  QPushButton* btnCancelMemberProperties;
  QPointer<TfraMemberProperties> fMemberFrame;
  QPointer<QWidget> fTaskFrame;
  std::function<void(int)> fLoadTask;
  QString fPropertiesKey;  // the record shown last
  bool fRebuildPosted = false;
  bool fConfirming = false;  // ConfirmPendingMemberChanges runs
};

// The program's pending-changes hook (MainWindowHooks) asks Window's panel,
// until that panel goes.
void InstallPropertiesPanelServices(Tfrmmain& Window);
void ForgetPropertiesPanelWindow(const Tfrmmain& Window);
