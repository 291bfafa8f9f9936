#pragma once

#include <QString>

struct TImageSettings;

// The names the message editor gives the pictures of a message, and the
// folders they are kept in.

// Name with "&" as "and_" and each run of blanks and # % * + ; < > as one
// "_", trimmed of "_" at both ends; DefaultName when nothing is left.
QString MakeSafeImageName(const QString& Name, const QString& DefaultName);
// The folder images are kept in (trailing "/"): the images folder, or with
// Automated its "Automated/" subfolder when it exists or can be made.
QString ImageFolderFor(TImageSettings& Settings, bool Automated);
// A free name in ImageFolderFor for FileName: the safe form of its base
// name (never a folder part of it, so ".." cannot leave the folder) and
// its extension, numbered with "_" when taken. The file is not made.
QString MakeImageFileName(const QString& FileName, bool Automated, TImageSettings& Settings);
// Makes an empty file under MakeImageFileName exclusively (a name taken in
// the meantime gives the next free one); '' when none can be made.
QString CreateImageFile(const QString& FileName, bool Automated, TImageSettings& Settings);
// The content id of FileName: its name with blanks as "_", without leading
// "./" and "../" (either slash).
QString MakeImageId(const QString& FileName);
// File lies in the images folder or below it (case ignored).
bool IsInImagesFolder(const QString& File, TImageSettings& Settings);
// File's name matches one of the image masks.
bool IsSupportedImageFile(const QString& File, const TImageSettings& Settings);
// Path names Folder or a file below it (case ignored, either slash).
bool IsBelowFolder(const QString& Path, const QString& Folder);
