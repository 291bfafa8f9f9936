#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

// The message file (".qvt", also read as ".xmsg"): one message with its
// sender, bodies, attachments, embedded images, the personalization fields
// it uses, its date display settings and sending profile, in the INI form.
// Bodies are stored as comma text over numbered pieces ended by "E~N~D";
// lists as numbered keys of their own sections. A file that does not exist
// reads as an empty message. A file that exists but cannot be read, or
// holds no INI text, fails to load and is never written over.

// The version this code writes; older files take the program-wide date
// settings when they have none of their own.
constexpr int kMessageFileVersion = 1121;

// The extension is ".qvt" or ".xmsg" (any case).
bool IsMessageFile(const QString& FileName);

// Reads the file into the outputs (lists only when given; each cleared
// first). With CheckActive, False when the file is marked inactive, every
// output filled all the same. False, logged, when the file cannot be read.
bool LoadQVTMessageFile(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message, bool& CustomizedPlainText,
                        QString& HTMLBasePath, QStringList* Attachments, QStringList* EmbeddedImages,
                        QString& DateFormat, QString& DateCurrentYear, int& Profile, bool CheckActive);
// The same with every output cleared first: the entry for a full load.
bool LoadMessageFileEx(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message, bool& CustomizedPlainText,
                       QString& HTMLBasePath, QStringList* Attachments, QStringList* EmbeddedImages,
                       QString& DateFormat, QString& DateCurrentYear, int& Profile, bool CheckActive);
// Loads without sender and profile. With ResolveEmbeddedImages an HTML
// message's picture references become "cid:" references and each embedded
// picture an attachment entry "CID//" + id + "///" + path; a listed file
// that is not a picture (by the image name masks and by its content) is
// left out and logged.
bool LoadMessageFromFile(const QString& FileName, TXMessage& Message, bool& CustomizedPlainText,
                         QString& HTMLBasePath, QStringList* Attachments, QString& DateFormat,
                         QString& DateCurrentYear, bool CheckActive, bool ResolveEmbeddedImages);
// The subject; '' when loading fails.
QString GetMessageFileSubject(const QString& FileName);
// Loads; raises EError "Unable to load " + FileName on failure.
void LoadMessageFileOrRaise(const QString& FileName, TXMessage& Message);
// Clears the lists and returns [General] Personalized; when it is True,
// Fields (when given) receives the used fields and FieldDefaults (when
// given too) their defaults as NAME=default lines.
bool LoadMessagePersonalizationFields(const QString& FileName, QStringList* Fields, QStringList* FieldDefaults);

// Writes the message into FileName, keeping the keys it does not write and
// the file's section order; a given recipient list replaces its section, an
// absent one removes it. SentDate below 1 writes none. The file is replaced
// in one step: a save that fails leaves the previous file as it was. False
// on any failure.
bool SaveQVTMessageFile(const QString& FileName, const TSmtpAddress& Sender, const QStringList* ToList,
                        const QStringList* CcList, const QStringList* BccList, TDateTime SentDate,
                        const QString& Header, const TXMessage& Message, bool CustomizedPlainText,
                        const QString& HTMLBasePath, const QStringList* Attachments,
                        const QStringList* EmbeddedImages, const QStringList* PersonalizationFields,
                        const QString& DateFormat, const QString& DateCurrentYear, int Profile);
// A message without sender, base path, images or personalization list,
// profile 0, with the program-wide date settings.
bool SaveMessageToFileSimple(const QString& FileName, const QString& Subject, const QString& Body,
                             const QString& PlainTextBody, bool IsHTML, const QStringList* Attachments);

// The filter of the save dialog for a message ("*.qvt", and the body alone
// as ".html" for HTML or ".txt").
QString MessageSaveFileFilter(bool IsHTML);
// The chosen name with ".qvt" when it has no extension; '' stays ''.
QString CompleteMessageSaveFileName(const QString& FileName);

// An HTML file as a message: the whole file as body, its title as subject.
// An error opening the file is raised.
void LoadHtmlFileAsMessage(const QString& FileName, TXMessage& Message);
