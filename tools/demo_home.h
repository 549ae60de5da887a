// The demo home directory: our own language file, fonts, toolkit sprites, pictures and sounds, made from the
// sources in tools/demo_home/ so that the program runs without a game installation.
#pragma once

#include <string>

// The folder of the sources (texts.txt and the rest) in this checkout.
const char* DemoHomeSourceDir();

// Loads the demo home's texts as the program's language texts; 1, or 0 with the reason in *error.
int LoadDemoLanguage(std::string* error = nullptr);

// Writes a whole home into folder (made when missing; files already there are replaced). The same
// sources give the same bytes on every run. 1 on success; 0 with the reason in *error.
int GenerateDemoHome(const char* folder, std::string* error = nullptr);
// The same from sources in another folder.
int GenerateDemoHomeFrom(const char* folder, const char* sourceDir, std::string* error);

// The folders of a home, in the order they are made ('\' separated, no trailing separator).
extern const char* const DEMO_HOME_FOLDERS[];
extern const int DEMO_HOME_FOLDER_COUNT;

// The window files of the editor's dialogs, made of the pieces "dlgpiece_00.spr" to "dlgpiece_07.spr".
struct DemoWindowFile {
    const char* name;
    int width, height;
};
constexpr char DIALOG_PIECE_BASE[] = "dlgpiece";
extern const DemoWindowFile* const DEMO_WINDOW_FILES;
extern const int DEMO_WINDOW_FILE_COUNT;
// The club pictures of both club picture folders.
extern const char* const DEMO_CLUB_PICTURES[];
extern const int DEMO_CLUB_PICTURE_COUNT;
// A 48 x 40 BMP to import.
extern const char DEMO_IMPORT_PICTURE[];
