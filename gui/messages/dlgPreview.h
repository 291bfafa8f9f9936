#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "messages/PreviewRules.h"
#include "sending/SendingSignature.h"

class IPreviewRecipients;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextDocument;
class QTextEdit;
class QTreeWidget;
class TSafeHtmlView;

// "Preview Message": a message as one recipient receives it, personalized,
// with the recipients of the delivery to step through, exclude or edit, and
// the confirmation asked before a delivery. Results: Accepted (confirm mode:
// deliver), Rejected (Close or Cancel), kPrintResult ("Print..." of letters).
// The preview files live in a folder of the dialog's own inside the per-user
// temporary folder; closing removes what the dialog wrote and that folder.
class TdlgPreview : public QDialog {
  Q_OBJECT
public:
  static constexpr int kPrintResult = 1234;

  explicit TdlgPreview(QWidget* Parent = nullptr);
  ~TdlgPreview() override;
  TdlgPreview(const TdlgPreview&) = delete;
  TdlgPreview& operator=(const TdlgPreview&) = delete;

  // Prepares the dialog before it is shown. Kind: TPreviewKind.
  void LoadMessage(int Kind, const QString& Caption, const QString& RecipientText, int RecipientCount,
                   const TSmtpAddress& Sender, const TSendingSignature& Signature, const QString& SenderText,
                   const TXMessage& Message, bool Personalize, const QStringList& FieldsUsed,
                   const QStringList& Defaults, const QString& DateFormat, const QString& DateCurrentYear,
                   const TPreviewModes& Modes);
  // The recipients to step through (not owned; may be none without navigation).
  void SetRecipients(IPreviewRecipients* Recipients) { fRecipients = Recipients; }
  // The SMS host's character limit and length count.
  void SetSmsLimit(int Limit, std::function<int(const QString&)> Count);
  // The preview folder with a trailing "/", the temporary folder when it could not be made.
  QString GetPreviewFolder() const;
  // Copies File into the preview folder under its own name (replacing the
  // dialog's earlier copy); false when it cannot be copied.
  bool CopyIntoPreviewFolder(const QString& File);
  // The letter editor's "Show All Labels" button.
  void SetShowAllLabels(bool Visible, std::function<void()> Handler);
  // Letters: Fill makes the word-processor page for the shown recipient
  // (unset: the plain text); the page's document.
  void SetLetterDocumentFill(std::function<void(QTextDocument& Page)> Fill) { fFillLetter = std::move(Fill); }
  QTextDocument* LetterDocument() const;
  // The "Statistics" page: caption|value lines, "^" marking a bold one.
  void SetStatisticsLines(const QStringList& Lines);
  // Shows the current recipient (run on show, after navigation, exclusion, edits).
  void ShowCurrentRecipient();
  // The merged texts of the current recipient.
  QString ShownSubject() const { return fShownSubject; }
  QString ShownHtml() const { return fShownHtml; }
  QString ShownPlainText() const { return fShownPlain; }
  QString CurrentPreviewFile() const { return fPreviewFile; }

  // Commands.
  void FirstRecipient();
  void PriorRecipient();
  void NextRecipient();
  void LastRecipient();
  void FindRecipient();
  void ExcludeRecipient();
  void EditMember();
  void PrintPreview();
  void SaveToFile();
  // The text Find asks for; false when cancelled. Default: an input box.
  std::function<bool(QString& Text)> AskFindText;
  // The file Save asks for ('' cancels). Default: a save dialog.
  std::function<QString(const QString& Caption, const QString& Filter)> AskSaveFile;

protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void done(int Result) override;

private:
  void BuildForm();
  void ShowHtmlPreview(const QString& Html);
  void RemovePreviewFiles();
  bool WriteNewPreviewFile(const QString& Html, QString& FileName);
  bool TextHasFocus() const;
  void Step(const std::function<void()>& Move);

  QLabel* fLblHeading;
  QLineEdit* fEdtRecipient;
  QLineEdit* fEdtSubject;
  QLineEdit* fEdtSender;
  QLabel* fLblSubject;
  QLabel* fLblSender;
  QStackedWidget* fStkBody;   // the pages, or the exclusion text
  QTabWidget* fPgcPreview;
  QWidget* fTsPreview;
  QWidget* fTsSource;
  QWidget* fTsPlainText;
  QWidget* fTsWordProcessor;
  QWidget* fTsStatistics;
  TSafeHtmlView* fHtmlView;
  QPlainTextEdit* fMemSource;
  QPlainTextEdit* fMemPlainText;
  QTextEdit* fMemLetter;
  QTreeWidget* fGrdStatistics;
  QLabel* fLblExcluded;
  QPushButton* fBtnFirst;
  QPushButton* fBtnPrior;
  QPushButton* fBtnNext;
  QPushButton* fBtnLast;
  QPushButton* fBtnFind;
  QPushButton* fBtnExclude;
  QPushButton* fBtnEditMember;
  QPushButton* fBtnOptions;
  QPushButton* fBtnPrintLetters;
  QPushButton* fBtnShowAllLabels;
  QPushButton* fBtnOK;
  QPushButton* fBtnClose;
  QMenu* fPopPreview;

  IPreviewRecipients* fRecipients = nullptr;
  std::function<void()> fShowAllLabels;
  std::function<void(QTextDocument&)> fFillLetter;
  int fKind = pkEmail;
  int fRecipientCount = 0;
  TPreviewModes fModes;
  TPreviewPages fPages;
  bool fIsHTML = false;
  bool fPersonalize = false;
  QString fRawSubject, fRawHTML, fRawPlain, fRawSender;
  TSmtpAddress fSender;
  TSendingSignature fSignature;
  QStringList fFieldsUsed, fDefaults, fValues;
  QString fDateFormat, fDateCurrentYear;
  TSmtpAddress fRecipient;
  QString fShownSubject, fShownHtml, fShownPlain;
  QStringList fStatisticsLines;  // the host's summary, before the shown recipient's empty fields
  void ShowStatistics(const QStringList& Lines);
  int fSmsLimit = 160;
  std::function<int(const QString&)> fSmsCount;

  QString fPreviewFolder;      // with a trailing "/"
  bool fOwnFolder = false;     // the dialog created the folder
  QString fPreviewFile;        // the current preview file
  QStringList fWrittenFiles;   // what the dialog wrote into the folder
  bool fShown = false;
};
