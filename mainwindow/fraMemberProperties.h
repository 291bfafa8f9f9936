#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "mainwindow/MemberPropertyAccess.h"
#include "mainwindow/WindowPropertyAccess.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TXjvCheckTreeView;
class TXjvTreeNode;
struct TMemberSaveState;
struct TMemberSaveValues;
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
  // Writes the member (see TMemberSave); true when it was written. On a
  // refusal or an error the frame keeps its edits.
  bool SaveMember();
  // The duplicate dialog over tblMain's current member: its choice.
  int ConfirmDuplicateMember(bool IsNew, const QString& Email);

  // Groups page: the tree with Groups (a comma list of names) checked, or
  // the member's groups.
  void LoadGroupsTree(const QString& Groups = QString());
  void ShowWelcomeOption(bool Show);
  void ShowGroupFooter(bool Show);
  void ShowGroupSubscriptionInfo();
  // The groups tree's pop-up menu: "Member's Subscription Info...", enabled
  // when the member joined the selected group.
  std::unique_ptr<QMenu> CreateEditGroupPopup();
  int GroupsState() const { return fGroupsState; }

  // Custom Fields page.
  void CommitNumberEditor(bool Silent);
  void LoadMemberCustomFieldsIntoGrid(bool Merge);
  void EditSelectedCustomField();
  void ClearCustomField();
  void EditCustomFieldList();
  // The import question, the file dialog and the import.
  void ImportCustomFields();
  // The import of a chosen file; true when the grid changed.
  bool ImportCustomFieldsFromFile(const QString& FileName);
  bool CustomFieldsModified() const { return fCustomFieldsModified; }

  // Photos page.
  void UpdatePhotoPage(bool Force);
  void btnLoadPhotoClick();
  // Copies the image file into the photo folder and shows it; EError
  // "Unable to create folder: ..." or "Unable to copy file: ...".
  void AddPhoto(const QString& FileName);
  void btnDeletePhotoClick();
  void btnDefaultImageClick();
  // Step -1 the prior photo, +1 the next.
  void MovePhoto(int Step);
  QStringList PhotoList() const { return fPhotoList; }
  int PhotoIndex() const { return fPhotoIndex; }
  // The file the photo view shows ('' none).
  QString ShownPhotoFile() const { return fShownPhotoFile; }
  // Double click on the photo: shrink to fit or full size.
  void ievPhotosDblClick();
  bool PhotoFullSize() const { return fPhotoFullSize; }

  // Map page: true when it opened the map.
  bool UpdateMapPage(bool ShowNow);
  void ShowMap();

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
  // The vacation status dialog for the member; its choice is saved with it.
  void EditVacationStatus();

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
  void CreateGroupsPage(QWidget* Page);
  void CreateCustomFieldsPage(QWidget* Page);
  void CreatePhotosPage(QWidget* Page);
  void CreateMapPage(QWidget* Page);
  void trvGroupsNodeCheckedChange(TXjvTreeNode* Node);
  void UpdateGroupCount(bool Selected);
  void sgdCustomFieldsSelectCell(int Row, int Column);
  void CustomFieldEdited();
  TdmML* Database() const;
  TMemberSaveValues ReadSaveValues();
  TMemberSaveState ReadSaveState();
  void ApplySaveResult(const TMemberSaveValues& Values, const TMemberSaveState& State, bool Merged);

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
  // Groups page.
  TXjvCheckTreeView* trvGroups = nullptr;
  QWidget* pnlGrpBottom = nullptr;
  QLabel *lblGroupCount = nullptr, *lnkGroupSubInfo = nullptr;
  // Custom Fields page.
  TXStringGrid* sgdCustomFields = nullptr;
  QSpinBox* spnEditNumber = nullptr;
  // Photos page.
  QLabel* ievPhotos = nullptr;
  QListWidget* lbxPhotos = nullptr;
  QLabel* lblPhotos = nullptr;
  QPushButton *btnLoadPhoto = nullptr, *btnDeletePhoto = nullptr, *btnPriorPhoto = nullptr, *btnNextPhoto = nullptr,
              *btnDefaultImage = nullptr;
  // Map page.
  QLineEdit* edtMap = nullptr;
  QPushButton* btnShowMap = nullptr;
  QLabel* webGmap = nullptr;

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
  int fPhotoIndex = 0;
  bool fPhotoShown = false;
  bool fPhotoFullSize = false;
  QString fShownPhotoFile;
  bool fMapShown = false;
  int fVacationDays = 0;  // the vacation's days chosen in the dialog, 0 the default
};
