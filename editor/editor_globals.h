// The process-wide state the application sets up for the editor's screens: the home path, the sound
// player and the focus chain.
#pragma once

#include <cstddef>
#include <string>

class FocusChain;
class Sound;

constexpr int HOME_PATH_SIZE = 260;

// The picture folders below the home and an export set.
constexpr char PLAYER_PICTURE_FOLDER[] = "pics\\player\\";
constexpr char BIG_CLUB_PICTURE_FOLDER[] = "pics\\teams\\big\\";
constexpr char SMALL_CLUB_PICTURE_FOLDER[] = "pics\\teams\\small\\";

// The home directory as the application found it at its start (no trailing separator); the root of
// every table, data-folder and picture path.
extern char HomePath[HOME_PATH_SIZE];
// Records the path; 0 (HomePath unchanged) when it does not fit.
int SetHomePath(const char* path);

// "%s\%s%s.twk" of the home directory, the folder prefix and the table.
void TablePath(char* out, size_t size, const char* prefix, const char* table);

// The file of a picture folder below the home ("pics\\player\\" ...) that a record or the user names, or
// standIn when the name is no plain file name or no plain file of that name is there.
std::string HomePicturePath(const char* folder, const char* name, const char* standIn = "");
// The file name of a path: what follows its last separator ('\\' or '/'), the whole path without one.
const char* PathFileName(const char* path);

// Null when no sound player could be made: the editor then runs silent.
extern Sound* GlobalSound;
// The editors register their input chains here.
extern FocusChain* GlobalFocusChain;
