#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files of the engine's operating-system layer. A handle is a 32-bit value,
// below zero when an open failed. No routine raises or retries: each returns
// the system's verdict, and LastOSErrorCode maps the failure to an engine code.
//
// Byte-range locks behave as the engine expects of them: exclusive, never
// waiting, owned by the handle, refused when any byte is held through another
// handle (of this or another process) or already through the same handle,
// and possible far beyond the end of the file (offsets up to 2^63 - 1)
// without growing it. Handles opened exclusively keep every other open of the
// file out, and shared handles keep exclusive opens out; a file open through
// any handle cannot be deleted or renamed.

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// Opens an existing regular file; read-only opens refuse writes. Temporary
// and hidden are hints without effect here.
std::int32_t OpenOSFile(const std::string& name, bool readOnly, bool exclusive, bool temporary, bool hidden);
// 1 when the file of a handle this layer opened or created was not writable
// for its owner at that moment (its status is taken by the open itself),
// 0 when it was, -1 for a handle this layer does not know.
int HandleReadOnlyState(std::int32_t handle);
// Makes a handle of this layer refuse writes from now on, as one opened
// read-only does; false for a handle it does not know.
bool MakeHandleReadOnly(std::int32_t handle);
// Creates the file, or empties it when it exists and no other handle has it
// open, for read and write with no sharing. With createNew, and always for a
// temporary file, a file (or link) that exists already is refused (EEXIST),
// so that of two racing creators one wins and no planted link is followed.
std::int32_t CreateOSFile(const std::string& name, bool temporary, bool hidden, bool createNew = false);
// Closes the handle, which releases its locks; true when closed.
bool CloseOSFile(std::int32_t handle);
// Bytes read from or written at the current position; -1 on failure.
std::int32_t ReadOSFile(std::int32_t handle, void* buffer, std::int32_t count);
std::int32_t WriteOSFile(std::int32_t handle, const void* buffer, std::int32_t count);
// Bytes read at offset, leaving the file position alone; -1 on failure.
std::int32_t ReadOSFileAt(std::int32_t handle, std::int64_t offset, void* buffer, std::int32_t count);
// Bytes written at offset, leaving the file position alone; -1 on failure.
std::int32_t WriteOSFileAt(std::int32_t handle, std::int64_t offset, const void* buffer, std::int32_t count);
// Moves the file position: the new position, -1 on failure.
std::int64_t SeekOSFile(std::int32_t handle, TSeekOrigin origin, std::int64_t distance);
// Ends the file at the current position.
bool TruncateOSFile(std::int32_t handle);
// Ends the file at size bytes, leaving the file position alone.
bool TruncateOSFileAt(std::int32_t handle, std::int64_t size);
// Writes the system's buffers of the file to disk.
bool FlushOSFile(std::int32_t handle);
// Starts writing the system's changed buffers of the file to disk without
// waiting for them; durable only after FlushOSFile. False when the system
// offers no such start (nothing is lost then).
bool StartFlushOSFile(std::int32_t handle);
// Writes the folder's entries to disk, so that names made, renamed or
// deleted in it survive a crash; true on success.
bool SyncOSFolder(const std::string& folder);
// Locks or unlocks exactly the range [offset, offset + length).
bool LockFileRange(std::int32_t handle, std::uint64_t offset, std::uint64_t length);
bool UnlockFileRange(std::int32_t handle, std::uint64_t offset, std::uint64_t length);
// Unlocks count one-byte ranges at offset, offset + 1, ... with one call;
// false, releasing none, unless each is locked through the handle.
bool UnlockFileRun(std::int32_t handle, std::uint64_t offset, std::uint64_t count);
// Locks the range [offset, offset + length) over the single-byte locks held
// in it, which become part of the range: false, changing nothing, unless
// exactly `owned` bytes of it are held through the handle, each on its own,
// and no other process holds any of it.
bool LockFileRangeOver(std::int32_t handle, std::uint64_t offset, std::uint64_t length, std::uint64_t owned);
// Unlocks the range [offset, offset + length) locked through the handle but
// for the kept bytes (ascending, inside it), which stay locked each on its
// own without ever being free.
bool UnlockFileRangeKeeping(std::int32_t handle, std::uint64_t offset, std::uint64_t length,
                            const std::vector<std::uint64_t>& kept);

// 1 when the file is not writable for its owner, 0 when it is, -1 (with the
// last error "file not found") when it does not exist.
int FileReadOnlyState(const std::string& name);
// The last-write time in local time as a DOS date-time; -1 when the file is
// missing, is a folder, or lies outside 1980-2107.
std::int32_t FileAgeOf(const std::string& name);
// True for an existing file that is not a folder.
bool FileExistsOf(const std::string& name);
// The size of a regular file; -1 when there is none of that name.
std::int64_t FileSizeOf(const std::string& name);
// Deletes the file; refused while any handle has it open.
bool DeleteOSFile(const std::string& name);
// Renames the file; refused when the new name exists or the file is open.
bool RenameOSFile(const std::string& oldName, const std::string& newName);
// Fills the list with the files (not folders) matching the mask, a folder and
// a name with "*" and "?" matched without regard to ASCII case, sorted by
// name; without keepExtensions each name loses its extension.
void ListFiles(std::vector<std::string>& list, const std::string& mask, bool keepExtensions);
// The names that match the pattern (a name with "*" and "?") as ListFiles
// matches them, in the order of the list.
std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::string& pattern);
// The path as its folder spells it. The engine takes file names without
// regard to ASCII case: when the folder holds files whose names equal the
// path's file name so, the path with the first of them in byte order (also
// when the path's own spelling is among them, so that every spelling names
// the same file); otherwise the path unchanged.
std::string ResolveFileNameCase(const std::string& path);
// ResolveFileNameCase of base + each extension, where a file that does not
// exist takes the spelling the first one resolved to, so that the files of
// one base name keep one spelling.
std::vector<std::string> ResolveFileSetCase(const std::string& base, const std::vector<std::string>& extensions);

// The thread's last system error number.
int GetLastOSError();
// The last system error mapped to an engine error code (11010 to 11047).
std::uint16_t LastOSErrorCode();
// The engine error code of a system error number.
std::uint16_t OSErrorToEngineCode(int error);
