#pragma once

#include <QColor>
#include <QString>

#include "gui/controls/ModalResults.h"

class QDialog;
class QLineEdit;
class QWidget;

// One-call common dialogs with the program's fixed settings, and the message
// dialog with a "do not show again" box. Dialogs are modal, made per call,
// parented to the active window and freed before the routine returns.

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button set of a message dialog: an or of these bits, laid out in this order.
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Position of a modal result in the button caption table (10 for none and
// for any value not in it) and the caption there ("&Yes" ... "&Help").
int ButtonCaptionIndex(int ModalResult);
QString ButtonCaption(int ModalResult);

// The colour dialog with the program's custom colours, starting at Color;
// true and the chosen colour on OK.
bool SelectColor(QColor& Color);
// An open dialog; the chosen existing file, or Default when cancelled.
QString SelectFileToOpen(const QString& Title, const QString& Filter, const QString& InitialFile,
                         const QString& Default);
// A save dialog (see TSaveDialog); the chosen file with the selected filter's
// extension, or Default when cancelled or when an existing file is not to be
// overwritten (with ConfirmOverwrite).
QString SelectFileToSave(const QString& Title, const QString& Filter, bool ConfirmOverwrite,
                         const QString& InitialFolder, const QString& InitialFile, const QString& Default);

// The state of a save dialog between runs. Filter is in the program's form,
// "Description|*.ext;*.ext2|Description|*.ext"; FilterIndex counts from 1.
struct TSaveDialog {
  QString Title;
  QString Filter;
  int FilterIndex = 1;
  QString FileName;
  QString InitialDir;
  QString DefaultExt;  // without the point
  // Runs the dialog; true when a file name was chosen, which then stands in
  // FileName (and the chosen filter in FilterIndex).
  bool Execute();
};

// Runs Dialog; true when a name was chosen, which then takes the extension of
// the selected filter when it has one.
bool RunSaveDialog(TSaveDialog& Dialog);
// The first pattern of filter FilterIndex without its leading "*" ('.txt' of
// '*.txt;*.log'); '' when the pattern does not begin with "*".
QString GetSelectedFilterExt(const QString& Filter, int FilterIndex);
// The filter in the program's form as Qt's name filters ("Description (*.a *.b)").
QStringList FilterToNameFilters(const QString& Filter);

// The folder browser starting at InitialFolder; the chosen folder, or
// Default when cancelled.
QString BrowseForFolder(const QString& Caption, const QString& InitialFolder, const QString& Default,
                        bool AllowNewFolder);
// BrowseForFolder from the edit's text; a chosen folder goes into the edit.
bool BrowseFolderForEdit(const QString& Caption, QLineEdit* Edit, bool AllowNewFolder);

// The standard message dialog for Msg, not yet shown: an icon for DlgType,
// the text and a row of buttons (each with its modal result in the property
// "modalResult" and the object name "btn" + result). The caller owns it.
QDialog* CreateMessageDialog(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                             QWidget* Parent = nullptr);
// Applies Caption (when not empty), HelpCtx, the default button, the table's
// captions, and lays the buttons out again at one common width.
void PrepareMessageDialog(QDialog* Form, const QString& Caption, int HelpCtx, int DefaultButton);
// With DontShow set returns DefaultButton at once; otherwise shows the dialog
// with a check box (CheckCaption, or "Don't show this message again") and
// returns the modal result, DontShow taking the box's state.
int MessageDlgDontShowAgain(const QString& Caption, const QString& Msg, TMsgDlgType DlgType,
                            TMsgDlgButtons Buttons, int DefaultButton, int HelpCtx, bool& DontShow,
                            const QString& CheckCaption = QString());
// The standard message dialog, shown modally; its modal result.
int XMessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
