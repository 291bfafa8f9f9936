#pragma once

#include <QString>

class QImage;
struct TImageSettings;

// The files the message editor makes of the pictures it is given: copies,
// JPEG conversions and resampled versions in the images folder. Each new
// file is made exclusively and written through a temporary file, so a
// failed step leaves no half-written picture: the caller keeps the file
// it had.

// The picture readers know File's type (by its extension).
bool CanReadImageType(const QString& File);
// File decodes as a picture (its content, not its name, decides).
bool IsImageContent(const QString& File);
// Image written as JPEG at Quality to a new file for Name; the new path, ''
// on failure (nothing left behind).
QString SaveImageAsJpeg(const QImage& Image, const QString& Name, int Quality, bool Automated,
                        TImageSettings& Settings);
// File copied to a new file of its own safe name in the images folder; the
// copy, '' on failure (nothing left behind).
QString CopyImageToImagesFolder(const QString& File, bool Automated, TImageSettings& Settings);
// File converted to JPEG when ConvertUnsupportedImages is on, the readers
// know its type and it does not match the masks; else copied when
// CopyAllImages is on and it lies outside the images folder; else File.
// A failed step gives File.
QString ConvertImageIfNeeded(const QString& File, bool Automated, TImageSettings& Settings);
// File resampled to Width x Height (on white) and saved as JPEG, with
// OnlyIfLarger only when ShouldResampleImage says so; File otherwise or on
// any failure. Width or Height below 2: ConvertImageIfNeeded.
QString ResizeImageFile(const QString& File, int Width, int Height, bool OnlyIfLarger, bool Automated,
                        TImageSettings& Settings);
