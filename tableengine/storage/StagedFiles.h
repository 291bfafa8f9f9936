#pragma once

#include <string>
#include <vector>

class TDataEngine;

// Files written under temporary names in one folder that take the place of
// the files of their final names all together. Until Commit the final names
// keep their old files; a failed Commit puts them back.
//
// On disk the replacement survives a crash at any step: before the first
// file moves, an intent file listing every move is written and synced, and
// Recover, run when the folder is opened, finishes the moves of an intent
// whose writer died. So after a crash each final name holds either its old
// file or its new one, whole, once the folder has been opened.
class TStagedFiles {
public:
  // folder: with or without a trailing delimiter; the files are the
  // engine's (none: the process's). The temporary names begin with
  // namePrefix (a work-file prefix makes what a killed run staged a work
  // file, cleared up as one).
  TStagedFiles(const std::string& folder, bool inMemory, TDataEngine* engine = nullptr,
               const std::string& namePrefix = std::string());
  // Deletes the files still staged.
  ~TStagedFiles();
  TStagedFiles(const TStagedFiles&) = delete;
  TStagedFiles& operator=(const TStagedFiles&) = delete;

  // A new temporary name in the folder, not foreseeable, for the file that
  // is to become finalName (a full path of a file in the folder), recorded
  // for Commit; the caller creates it as a new file (refusing one that
  // exists), writes and syncs it before Commit. A file
  // staged before for the same final name (without regard to case) is
  // deleted and dropped.
  std::string Stage(const std::string& finalName);
  // Records the move of the existing file source (a file of the folder) to
  // finalName in the same Commit; the file is the caller's and stays where
  // it is on Discard. With replace false, a file of the final name refuses
  // the Commit instead of making room.
  void Move(const std::string& source, const std::string& finalName, bool replace);
  // Records the removal of the existing file (a file of the folder) in the
  // same Commit: it moves to a new temporary name and is deleted there once
  // every move is made. A crash leaves it under its name or, with a work-file
  // prefix, a work file cleared up as one.
  void Remove(const std::string& file);
  // Moves every staged file to its final name, the old file of that name
  // first out of the way and deleted at the end (and the removed files);
  // the folder is synced, so that the moves are on the disk when Commit
  // returns. Raises when a move
  // fails, after putting the old files back; the staged files stay for
  // Discard.
  void Commit();
  // Deletes the staged files (those that exist) and forgets them.
  void Discard();
  const std::string& Folder() const { return fFolder; }
  bool InMemory() const { return fInMemory; }

  // Finishes the replacements of the folder that a process began and did
  // not end (a crash after its intent was on the disk), and removes intents
  // that were never complete. Intents whose writer still runs are left to it.
  // folderNames, when given, are the folder's files as just listed (with
  // extensions). True when there was an intent.
  static bool Recover(const std::string& folder, TDataEngine* engine = nullptr,
                      const std::vector<std::string>* folderNames = nullptr);

private:
  struct TStagedFile {
    std::string TempName;
    std::string FinalName;
    std::string AsideName;  // where the old file waits during Commit; empty when there is none
    bool Owned = true;      // a staged file (deleted on Discard), not a moved one
    bool Replace = true;    // an old file of the final name makes room
    bool Removed = false;   // a removed file: deleted under its final name after the moves
  };

  // Chooses the names under which the old files wait.
  void ChooseAsideNames();

  TDataEngine* fEngine;
  std::string fFolder;  // with a trailing delimiter
  bool fInMemory;
  std::string fNamePrefix;
  std::vector<TStagedFile> fFiles;
};
