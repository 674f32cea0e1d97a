#pragma once
// The core library's file objects. A TQXFile names a file or a folder by its full path (a folder's path ends
// with the separator) and reads and writes a file's data. Results are 0 for success, else an errno value
// (or EINVAL for a call that does not fit the object's state).
#include <cstdint>

#include "Platform/Tollix/tollix_string.h"

class TQXFile {
  public:
    static const char fgSeparator; // '/'

    // A new object without a path; the caller releases it with Release.
    static TQXFile* Create();
    static int32_t Create(TQXFile** out);

    // The folder of the running program, ending with the separator; with_name adds the program's name.
    static void GetAppPath(TQXString& path, bool with_name = false);
    // Cuts a path after its last separator (the folder part, separator kept).
    static void JustPathFromPathName(TQXString& path);

    virtual void Release();

    // Sets the path; a folder's path gets a trailing separator. EINVAL for an empty or relative path, one
    // with "." or ".." components, or one too long for a path; ENAMETOOLONG when the string could not hold
    // it.
    virtual int32_t SetPath(const TQXString& path, bool is_folder = false);
    virtual int32_t SetPath(const char* path, bool is_folder = false);
    virtual void GetPath(TQXString& out) const; // the path as set
    virtual void GetFullPath(TQXString& out) const { GetPath(out); }
    // The last name of the path (without a folder's separator) and its extension (after the last '.').
    virtual void GetName(TQXString& out) const;
    virtual void GetExtension(TQXString& out) const;
    // Replaces the extension of a file path (adds one when there is none).
    virtual int32_t SetExtension(const char* extension);

    virtual bool IsFolder() const; // set as a folder, or an existing folder
    virtual bool Exists() const;
    // Creates the folder of a folder path (its parent must exist).
    virtual int32_t CreateFolder();
    virtual int32_t CreateFile();
    // Deletes the file, or the folder with everything inside. Symbolic links are removed as links and
    // never followed, so nothing outside the folder is touched.
    virtual int32_t Delete();
    // Copies this file's data (and type and creator) to the destination's path (a folder destination
    // receives a file of the same name). The copy is written beside the target and renamed over it, so a
    // failure leaves any old target whole.
    virtual int32_t CopyTo(const TQXFile& destination) const;

    // Data. Permission 1 read, 2 write, 3 read and write (the default is 1).
    virtual void SetPermission(int32_t permission);
    virtual int32_t Open();
    virtual int32_t Close();
    virtual bool IsOpen() const { return fFD >= 0; }
    // 0 when all count bytes arrived (or were written).
    virtual int32_t Read(int32_t count, void* buffer);
    virtual int32_t Write(int32_t count, const void* buffer);
    // Mode 0 from the start, 1 from the current position, 2 from the end.
    virtual int32_t SetPosition(int64_t offset, int32_t mode = 0);
    virtual int64_t GetPosition() const { return fPosition; }
    virtual int64_t GetLength() const;
    virtual int32_t SetLength(int64_t length);
    virtual int32_t Flush();

  protected:
    TQXFile() = default;
    virtual ~TQXFile();

  private:
    TQXString1023 fPath;
    bool fIsFolder = false;
    int32_t fPermission = 1;
    int fFD = -1;
    int64_t fPosition = 0;
};

// Walks the entries of a folder in name order. Folders are entered when recursive (symbolic links to
// folders are listed, never entered). A type filter other than 0 keeps files of that type and all folders.
class TQXFileIterator {
  public:
    static TQXFileIterator* Create(const TQXString& folder, uint32_t type_filter, bool recursive);
    static TQXFileIterator* Create(const TQXFile& folder, uint32_t type_filter, bool recursive);
    void Release();

    // Moves to the next entry; false at the end.
    bool Next();
    bool IsFolder() const;
    void GetName(TQXString& out) const;
    void GetFullPath(TQXString& out) const; // a folder's path ends with the separator
    // Sets file to the current entry's path.
    int32_t GetFile(TQXFile& file) const;

  private:
    TQXFileIterator() = default;
    ~TQXFileIterator();
    struct State;
    State* fState = nullptr;
};
