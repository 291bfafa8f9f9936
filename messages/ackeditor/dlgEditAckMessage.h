#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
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

  // Initialises the frame with Features and FieldGroups; its save and
  // cancel commands close the window as OK and Cancel do.
  void InitializeEditor(quint8 Features, quint8 FieldGroups);

protected:
  // Key-up events go to the editor's host keys.
  void keyReleaseEvent(QKeyEvent* Event) override;
};
