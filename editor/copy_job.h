// One queued picture copy of an export or import, the check of picture names read from records, and
// the copying of a queue under the progress window.
#pragma once

#include "editor/editor_globals.h"

#include <cstddef>
#include <vector>

class MenuSystem;

constexpr int COPY_PATH_SIZE = 260;

struct CopyJob {
    char destination[COPY_PATH_SIZE];
    char source[COPY_PATH_SIZE];
};

// The longest picture name copied: a record's field is 40 bytes and must keep its NUL.
constexpr int MAX_PICTURE_NAME = 39;

// Whether a record's picture field of fieldSize bytes holds a plain file name that can be copied: a NUL
// within the field and at most 39 characters.
int IsPlainPictureField(const char* field, size_t fieldSize);

// Fills a job from the two paths; 0 when either does not fit.
int MakeCopyJob(CopyJob* job, const char* source, const char* destination);

// Copies the jobs in queue order under the progress window (language texts 455 and the status text),
// which shows when a menu system is given. Only a plain file is copied, and only onto a missing
// destination or, when replace is set, onto a plain file; failed copies are passed over. The number
// copied.
int CopyPictureFiles(MenuSystem* menu, const std::vector<CopyJob>& jobs, int statusText, int replace);
