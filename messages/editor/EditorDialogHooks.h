#pragma once

#include <QString>

#include <functional>

#include "messages/HorizontalLine.h"

class IHtmlEditor;
class QWidget;

// The link, line and table dialogs the editor frame opens; their windows
// install the hooks. Without them each command logs the missing service
// and ends as cancelled.

struct TLinkDialogRequest {
  bool UseSelectedText = false;  // in: the selection becomes the link
  QString Href;                  // in: the link at the caret ('' none); out: the link to make
  QString DisplayText;           // out: the text to show ('' with UseSelectedText)
};
using TInsertLinkDialog = std::function<bool(QWidget* Parent, TLinkDialogRequest& Request)>;
void SetInsertLinkDialogHook(TInsertLinkDialog Hook);
bool ExecuteInsertLinkDialog(QWidget* Parent, TLinkDialogRequest& Request);

// On OK Line holds the four values of the dialog; otherwise it is unchanged.
using TInsertLineDialog = std::function<bool(QWidget* Parent, THorizontalLine& Line)>;
void SetInsertLineDialogHook(TInsertLineDialog Hook);
bool ExecuteInsertLineDialog(QWidget* Parent, THorizontalLine& Line);

// What the table dialog asks of the frame.
struct TTableDialogServices {
  // The picture chooser; true with File set when one was chosen.
  std::function<bool(QString& File)> BrowseForImage;
  // The reference under which a background picture goes into the document:
  // a web address as it is, a local picture added to the message's pictures
  // ('' when it cannot be).
  std::function<QString(const QString& File)> EmbedImage;
};
// NewTable: inserts a new table at the caret; otherwise edits the table
// (and cell) at the caret. True when the document was changed.
using TTablePropertiesDialog =
    std::function<bool(QWidget* Parent, IHtmlEditor& Editor, bool NewTable, const TTableDialogServices& Services)>;
void SetTablePropertiesDialogHook(TTablePropertiesDialog Hook);
bool ExecuteTablePropertiesDialog(QWidget* Parent, IHtmlEditor& Editor, bool NewTable,
                                  const TTableDialogServices& Services);
