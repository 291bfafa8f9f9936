#pragma once

#include <QString>

// Searching, cutting, replacing and small text routines. Searches that ignore
// case ignore ASCII case only.

// The text before the first Delimiter (ASCII case ignored); when it does not
// occur: S, or '' with EmptyIfMissing.
QString TextBefore(const QString& S, const QString& Delimiter, bool EmptyIfMissing);
// The text after the first Delimiter (ASCII case ignored); when it does not
// occur: S, or '' with EmptyIfMissing.
QString TextAfter(const QString& S, const QString& Delimiter, bool EmptyIfMissing);
// Before = the text before the first Delimiter (S when missing), After = the
// text after it ('' when missing).
void SplitText(const QString& S, const QString& Delimiter, QString& Before, QString& After);
// First = the text before the first Delimiter; the rest split again by
// SplitText into Second and Third.
void SplitText3(const QString& S, const QString& Delimiter, QString& First, QString& Second,
                QString& Third);
// S contains SubStr, ignoring ASCII case.
bool ContainsText(const QString& SubStr, const QString& S);
// S with SubStr deleted (case-sensitive) until none is left, including the
// occurrences that deleting forms.
QString RemoveAll(const QString& S, const QString& SubStr);
// S with every SubStr deleted in one pass, ignoring ASCII case.
QString DeleteText(const QString& S, const QString& SubStr);
// S with every Old replaced by New, ignoring ASCII case unless MatchCase.
QString ReplaceText(const QString& S, const QString& Old, const QString& New, bool MatchCase);
// S with every OldChar replaced by NewChar.
QString ReplaceAllChars(const QString& S, QChar OldChar, QChar NewChar);
// S with every CR LF pair replaced by Replacement.
QString ReplaceLineBreaks(const QString& S, const QString& Replacement);
// S with every Ch replaced by CR LF.
QString ReplaceCharWithLineBreak(const QString& S, QChar Ch);
// The first N characters of S ('' for N of 0 or less).
QString LeftChars(const QString& S, qsizetype N);
QString CopyLeft(const QString& S, qsizetype N);
// S cut to MaxLen characters when longer.
QString CutText(const QString& S, qsizetype MaxLen);
// S without its first N characters (unchanged for N of 0 or less, '' when N
// is at least the length).
QString DeleteFirstChars(const QString& S, qsizetype N);
QString DropFirstChars(const QString& S, qsizetype N);
// S without its last N characters ('' when N is at least the length).
QString RemoveLastChars(const QString& S, qsizetype N);
// S when not longer than MaxLen; else cut to MaxLen (MaxLen - 3 with Ellipsis),
// trailing blanks and ",.:;_" stripped, and "..." appended with Ellipsis.
QString TruncateText(const QString& S, qsizetype MaxLen, bool Ellipsis);
// S in double quotes when S is non-empty or Always is set, else ''; inner
// quotes are not doubled.
QString QuoteStr(const QString& S, bool Always);
// Only the characters "0" to "9" of S.
QString DigitsOnly(const QString& S);
// The first character and every one after a blank, "'", "-" or "." in ASCII
// upper case; the others kept, or ASCII lower-cased unless KeepOtherLetters.
QString CapitalizeWords(const QString& S, bool KeepOtherLetters);
// S's UTF-8 bytes with blanks, "#%*+<>", control characters, bytes above 127
// and (with EncodeAmpersand) "&" written as "%" and two upper-case hex digits.
QString UrlEncode(const QString& S, bool EncodeAmpersand);

// S is not the empty string.
inline bool IsNotEmpty(const QString& S) { return !S.isEmpty(); }
// S when non-empty, else Default.
inline QString DefaultStr(const QString& S, const QString& Default) { return S.isEmpty() ? Default : S; }
// S when Condition, else ''.
inline QString StrIf(bool Condition, const QString& S) { return Condition ? S : QString(); }
// A when Condition, else B.
inline QString IfThenStr(bool Condition, const QString& A, const QString& B) { return Condition ? A : B; }
