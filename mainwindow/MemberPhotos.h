#pragma once

#include <QString>

class TdmML;

// Member photos: image files copied into the database's "Photos" folder,
// listed one path a line in the member record's History field.

// The open database's photo folder, with a trailing "/"; '' when none is open.
QString GetPhotoFolder(TdmML& DM);
// The free name in PhotoFolder for a new photo of the member with the
// source file's extension: "Member_<ID>.ext", then "Member_<ID>-2.ext" ...;
// for a member not yet saved (ID 0 or less) "Member.ext", "Member_2.ext" ...
// The extension is reduced to letters and digits. '' when none is free.
QString MemberPhotoTargetName(const QString& PhotoFolder, int MemberID, const QString& SourceFile);
// Copies SourceFile (only read) into PhotoFolder under MemberPhotoTargetName
// and answers the new path. EError "Unable to create folder: <folder>" or
// "Unable to copy file: <source>".
QString CopyMemberPhoto(const QString& PhotoFolder, int MemberID, const QString& SourceFile);
// The file to show for a listed path: the file of that name in PhotoFolder
// when it exists (a database folder moved with its photos), else the path
// itself when it exists, else ''.
QString ResolveMemberPhoto(const QString& PhotoFolder, const QString& Path);
