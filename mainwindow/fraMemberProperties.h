#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "mainwindow/MemberPropertyAccess.h"
#include "mainwindow/WindowPropertyAccess.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class TGridPropertyCells;
class TPanelPropertyAccess;
class TXStringGrid;
class TWindowPropertyAccess;
struct TSettingsRecords;

// What the frame reads of the program: the open member database (null
// when none) and the settings held in memory.
struct TMemberFrameServices {
  std::function<TdmML*()> Database;
  std::function<TSettingsRecords&()> Settings;
};

// The frame that shows and edits one member, in two layouts: the panel
// layout of the main window's properties panel (every property in the All
// Fields grid) and the window layout of the member window (the strip
// grpMain, the General and Address pages). Editing writes nothing to the
// database; the save does.
class TfraMemberProperties : public QWidget {
  Q_OBJECT
public:
  using TOnModified = std::function<void(TfraMemberProperties&)>;

  TfraMemberProperties(QWidget* Parent, TMemberFrameServices Services);
  ~TfraMemberProperties() override;

  // Creates the frame in Parent, filling it, shown and initialised.
  static TfraMemberProperties* CreateMemberPropertiesFrame(QWidget* Parent, bool PanelMode, TOnModified OnModified,
                                                           TMemberFrameServices Services);
  void InitializeFrame(bool PanelMode, TOnModified OnModified);
  void SetPanelMode(bool PanelMode);
  bool IsPanelMode() const;

  void SetMode(TMemberEditMode Mode) { fContext.Mode = Mode; }
  TMemberEditMode Mode() const { return fContext.Mode; }
  // A new, blank member.
  void PrepareNewMember();
  // Loads tblMain's current member; GroupID the group context (-1 none).
  // EError "No member found" for an empty member table; database errors
  // propagate.
  void ShowMember(int GroupID);
  // Copies the current record into the fields; with OnlyEmpty only into
  // empty fields (groups of fields as one).
  void LoadMemberFields(bool OnlyEmpty);
  // In memEdit moves tblMain back to the member shown; EError "Unable to
  // locate member" when it is gone.
  void RelocateMember();
  // Stores the edits; built with the member save (false until then).
  bool SaveMember();

  // Edit tracking: true calls OnModified, unless a load runs or the panel
  // is disabled.
  void SetModified(bool Value);
  bool Modified() const { return fModified; }
  int MemberID() const { return fMemberID; }
  int GroupContext() const { return fGroupContext; }
  QString LoadedEmail() const { return fLoadedEmail; }
  bool SaveStarted() const { return fSaveStarted; }

  // Panel layout: a member is selected.
  void SetPanelEnabled(bool Enabled);
  bool IsPanelEnabled() const;

  // Pages of pgcMember by index (0 General ... 9 Map).
  int GetActivePage() const;
  void SetActivePage(int Index);
  void RememberPage();
  void RestoreLastPage();
  void UpdatePageStates();
  void pgcMemberChange();
  // The text control the clipboard commands act on, or null.
  QWidget* GetActiveTextEditor() const;
  void ArrangeStatusIcons();

  // Property access in the frame's layout.
  QString GetTextProperty(int N);
  void SetTextProperty(int N, const QString& Text);
  bool GetBoolProperty(int N);
  void SetBoolProperty(int N, bool Value);
  TDateTime GetDateProperty(int N);
  void SetDateProperty(int N, TDateTime Value);
  int GetIntProperty(int N);
  void SetIntProperty(int N, int Value);
  int FindPropertyRow(int N, bool Add);
  void RemovePropertyRow(int N);

  // The All Fields grid's editor of the selected row (double click,
  // Ctrl+E, Alt+Enter).
  void EditSelectedField();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CreateComponents();
  QWidget* AddPage(const QString& Name, const QString& Caption);
  TMemberPropertyAccess& Access();
  void OnControlChange(QObject* Sender);
  void OnAddressControlChange();
  void sgdMiniModeFieldsChanged(int Row, int Column);
  void NormaliseRow(int Row);
  void ShowAcknowledgementOption();
  QString GroupMembershipText(TdmML& DM);
  void CheckPhotoList(TdmML& DM);

  TMemberFrameServices fServices;
  TMemberPropertyContext fContext;
  TMemberEditControls fControls;
  std::unique_ptr<TGridPropertyCells> fCells;
  std::unique_ptr<TPanelPropertyAccess> fPanelAccess;
  std::unique_ptr<TWindowPropertyAccess> fWindowAccess;
  TOnModified fOnModified;

  QTabWidget* pgcMember;
  QGroupBox* grpMain;
  QLabel* lblProperties;
  TXStringGrid* sgdMiniModeFields;
  QLabel *imgVacation, *imgUndeliverable;
  QWidget* pnlStatusIcons;

  int fMemberID = 0;
  int fGroupContext = -1;
  QString fLoadedEmail;
  QStringList fPhotoList;
  int fGroupsState = 0;  // 0 not loaded, 1 loaded, 2 changed
  bool fCustomFieldsModified = false;
  bool fPhotosModified = false;
  bool fModified = false;
  bool fDisplaying = false;   // ShowMember runs
  bool fFillingGroups = false;
  bool fSettingField = false;  // SetTextProperty runs
  bool fHistoryLoaded = false;
  bool fSaveStarted = false;
  bool fAckOptionShown = false;
  bool fPanelEnabled = true;
};
