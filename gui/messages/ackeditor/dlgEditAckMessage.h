#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QShowEvent;
class QCloseEvent;
class TfraEditor;

// "Edit Message": the message editor frame under a heading and a subject
// line, with OK and Cancel. The window's set-up (features, field groups,
// what is loaded) is its opener's.
class TdlgEditAckMessage : public QDialog {
  Q_OBJECT
public:
  explicit TdlgEditAckMessage(QWidget* Owner = nullptr);
  ~TdlgEditAckMessage() override;
  TdlgEditAckMessage(const TdlgEditAckMessage&) = delete;
  TdlgEditAckMessage& operator=(const TdlgEditAckMessage&) = delete;

  // The toolbar's caption (the window title stays "Quorvant").
  void SetCaption(const QString& Caption);
  void SetHeading(const QString& Heading);
  QString Subject() const;
  QString HelpTopic;
  QString RecipientLabel;  // shown for the recipients in the preview

  QLabel* lblRibbonCaption;
  QWidget* tmsToolbar;  // the editor's command bar (a toolbar of four commands without it)
  QWidget* pnlTop;
  QLabel* lblHeading;
  QLineEdit* edtSubject;
  QWidget* pnlBody;
  TfraEditor* Editor;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  bool ClosedWithoutSaving = false;  // closed through Cancel or the editor's cancel command

  // Initialises the frame with Features and FieldGroups. Its save command
  // and OK close the window as accepted when CanSave allows; its cancel
  // command and Cancel close it without saving.
  void InitializeEditor(quint8 Features, quint8 FieldGroups);

  // The checks before a save: an empty subject or body asks; the spelling
  // check ([Sending] CheckSpellingBeforeSending) cancelled asks; then the
  // personalization check. A document still loading refuses the save.
  bool CanSave();
  // Closing by the title bar: true when the window may close. With
  // unsaved changes asks "Do you want to save your changes?"; Yes saves
  // when CanSave allows (the result then OK), No closes without saving.
  bool FormCloseQuery();
  // The editor's preview: an open campaign's recipients, else the members
  // of the selected groups, else none under RecipientLabel. Ask: with OK.
  bool PreviewAckMessage(bool Ask);
  // The profile a preview and the editor use: an open campaign's, else the
  // automated messages' profile marked as the default.
  void GetProfile(QString& Profile, QString& Sender, bool& IsDefault);

  // Cancel, Esc and the editor's cancel command: closed without saving.
  void reject() override;

protected:
  // Key-up events go to the editor's host keys.
  void keyReleaseEvent(QKeyEvent* Event) override;
  // Shown unchanged.
  void showEvent(QShowEvent* Event) override;
  // FormCloseQuery decides.
  void closeEvent(QCloseEvent* Event) override;

private:
  void Save();
  bool fSaved = false;  // the result is OK
};
