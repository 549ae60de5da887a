// Turns a picture file (BMP, PCX, JPEG, TGA) into a keyed 16-bit sprite file of the size a caller needs.
#pragma once

#include <cstdint>

class Canvas;
class LoadClass;
class MenuSystem;
class Picture;
class Sprite;

// What Convert answers.
enum PictureImportResult : int {
    PICTURE_IMPORT_WRITE_FAILED = -1,  // the file could not be written whole; nothing was left of it
    PICTURE_IMPORT_UNREADABLE = 0,     // the source is no readable picture
    PICTURE_IMPORT_DONE = 1,           // written, or cancelled in favour of the file already there
};

// The longest picture name (without ".spr") whose file name fits a record's 40-byte picture field.
constexpr int PICTURE_NAME_MAX = 35;

// The messages of the callers: a name that cannot be a picture's file name, a picture not written.
void ReportPictureNameRefused(const char* name);
void ReportPictureNotWritten(const char* name);

// Writes the sprite as a .spr file in the canvas's format; a file already at the path is replaced only
// once the new one is complete, and a failed write leaves nothing of it. 1/0.
int SavePictureFile(Canvas* canvas, Sprite* sprite, const char* path);

class PictureImport {
public:
    // menu asks the picture-exists question; null replaces nothing and keeps the file there.
    PictureImport(Canvas* canvas, LoadClass* files, MenuSystem* menu);
    PictureImport(const PictureImport&) = delete;
    PictureImport& operator=(const PictureImport&) = delete;

    // Reads the source, scales it to width x height (-1: the picture's own) and writes it to the path in
    // destination (destinationSize bytes). A file of that name brings up the picture-exists requester,
    // whose new name replaces the path in destination. A PictureImportResult.
    int Convert(const char* source, char* destination, int destinationSize, int width, int height);

    LoadClass* files;
    Canvas* canvas;
    MenuSystem* menu;
    Picture* picture;  // only during Convert
    Sprite* sprite;    // only during Convert

private:
    // Frees the picture and the sprite; the answer passed through.
    int Finish(int answer, Picture* scaled);
};
