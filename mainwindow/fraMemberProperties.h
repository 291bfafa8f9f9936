#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "mainwindow/MemberPropertyAccess.h"
#include "mainwindow/WindowPropertyAccess.h"

class QAction;
class QBarSeries;
class QChartView;
class QGroupBox;
class QKeyEvent;
class QPlainTextEdit;
class QPrinter;
class QTreeWidget;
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
class TMemberHistoryList;
struct TMemberRecordOptions;

// Where OutputMemberRecord puts the record.
enum TMemberRecordTarget { mrtFile = 0, mrtPrinter = 1, mrtClipboard = 2 };

// What the frame reads of the program: the open member database (null
// when none) and the settings held in memory.
struct TMemberFrameServices {
  std::function<TdmML*()> Database;
  std::function<TSettingsRecords&()> Settings;
  // The sent-message viewer's result, for the frame's owner to act on: in
  // the panel layout 1000 (resend), 1002 (search again) and 1030 (the
  // member window); in the window layout any result but 0 and 1030, once
  // the member was saved. Empty: nothing is done.
  std::function<void(int Result)> ActOnViewerResult = {};
  // The printer's set-up before the record is printed: false cancels.
  // Empty: the print dialog.
  std::function<bool(QPrinter& Printer, QWidget* Parent)> SetUpPrinter = {};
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

  // History and Activity pages. LoadHistory fills the list and the chart
  // for MemberID (below 1: empties them) when Force is set or the history
  // is not loaded yet; failures are shown. RefreshHistory loads for the
  // member shown when Force is set or one of the two pages is active.
  void LoadHistory(int MemberID, bool Force);
  void RefreshHistory(bool Force);
  bool HistoryLoaded() const { return fHistoryLoaded; }
  // The selected item's view key decoded; -1 without a selection.
  int GetSelectedHistoryMessageID() const;
  int GetSelectedHistorySubscribeGroupID() const;
  int GetSelectedEditableHistoryIndex() const;
  int GetSelectedHistoryIndex() const;
  void UpdateHistoryActions();
  // The view commands, double click and Enter: the stored subscribe
  // message, the history editor, the sent-message viewer or the item's text.
  void actHistoryViewExecute();
  void actRemoveHistoryExecute();
  void actAddHistoryExecute();
  void lvwHistoryResize();
  // Enter views, Ctrl+End and Ctrl+Home select the last and first item,
  // Delete removes; true when the key was one of them.
  bool lvwHistoryKeyUp(QKeyEvent* Key);

  // Subscribe Report page.
  void ShowSubscribeReport(bool Show);
  bool IsSubscribeReportShown() const;
  void actShowSubscribeReportExecute() { ShowSubscribeReport(!IsSubscribeReportShown()); }
  // "E-mail to Member": the subscription information queued to the member.
  void lnkSendSubInfoClick();

  // The member record's lines (see TMemberRecordLines), from what the
  // frame shows; with IncludeHistory the history is reloaded first.
  QStringList GetMemberDetails(const TMemberRecordOptions& Options);
  // Target's output of the record, or of the active page (Map, Photos,
  // Activity) unless CustomFieldsOnly; dialogs first, errors shown.
  void OutputMemberRecord(TMemberRecordTarget Target, bool CustomFieldsOnly);
  // The record as text (or CSV for a ".csv" name) into FileName; false after
  // the error message.
  bool SaveMemberRecordToFile(const QString& FileName, bool CustomFieldsOnly);
  // The record printed Copies times on Printer (its document title set);
  // false after the error message.
  bool PrintMemberRecordText(QPrinter& Printer, bool CustomFieldsOnly, int Copies);
  // The member report's title: ReportTitle, else the names, else the
  // address, else "Member " and the user ID.
  QString GetReportTitle();
  // The PDF properties of the member report; on OK its author is held in
  // the settings and its title in ReportTitle.
  void EditReportSettings();
  // The member report's title set by EditReportSettings, for the run.
  static QString& ReportTitle();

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
  void CreateOutputActions();
  void CreateHistoryPage(QWidget* Page);
  void CreateChartsPage(QWidget* Page);
  void CreateSubscribeReportPage(QWidget* Page);
  QAction* AddHistoryAction(const QString& Name, const QString& Caption);
  int SelectedHistoryKey() const;
  void ActOnViewerResult(int Result);
  void ShowHistoryBars();
  QStringList RecordLines(bool CustomFieldsOnly, bool Csv);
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
  // History, Activity and Subscribe Report pages.
  QTreeWidget* lvwHistory = nullptr;
  QChartView* chtActivity = nullptr;
  QBarSeries* srsActivity = nullptr;
  QPlainTextEdit* memSubInfo = nullptr;
  QPushButton* lnkSendSubInfo = nullptr;
  std::unique_ptr<TMemberHistoryList> fHistory;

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
