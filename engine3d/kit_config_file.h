// A kit configuration file, read line by line through the file layer.
#pragma once

class LoadClass;
struct FileHandle;

constexpr int KIT_LINE_SIZE = 512;

// Closes its file when it goes.
class KitConfigFile {
public:
    KitConfigFile(LoadClass* files, const char* name);
    ~KitConfigFile();
    KitConfigFile(const KitConfigFile&) = delete;
    KitConfigFile& operator=(const KitConfigFile&) = delete;

    int IsOpen() const { return handle != nullptr; }
    // The next line's length, or -1 at the end of the file. A line that does not fit the buffer keeps
    // its beginning, is marked too long and its rest is skipped: it stays one line.
    int NextLine();
    // Reads on to the first line beginning with the keyword; 0 when the file ends first.
    int FindLine(const char* keyword);
    // The current line begins with the keyword.
    int LineBegins(const char* keyword) const;

    const char* Line() const { return line; }
    int Length() const { return length; }
    int TooLong() const { return tooLong; }

private:
    LoadClass* files;
    FileHandle* handle;
    char line[KIT_LINE_SIZE] = {};
    int length = -1;
    int tooLong = 0;
};
