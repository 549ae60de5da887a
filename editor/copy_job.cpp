// Picture copies of the export and the import.
#include "editor/copy_job.h"

#include "core/language.h"
#include "core/strings.h"
#include "editor/progress_window.h"
#include "menu/menu_system.h"
#include "platform/file.h"

#include <cstring>

#include "core/safeguards.h"

int IsPlainPictureField(const char* field, size_t fieldSize)
{
    if (!field) return 0;
    const size_t length = strnlen(field, fieldSize);
    return length < fieldSize && length <= size_t(MAX_PICTURE_NAME) && IsPlainFileName(field);
}

int MakeCopyJob(CopyJob* job, const char* source, const char* destination)
{
    if (strlen(source) >= sizeof job->source || strlen(destination) >= sizeof job->destination) return 0;
    CopyString(job->source, source);
    CopyString(job->destination, destination);
    return 1;
}

int CopyPictureFiles(MenuSystem* menu, const std::vector<CopyJob>& jobs, int statusText, int replace)
{
    if (jobs.empty()) return 0;
    ProgressWindow progress(menu);
    if (menu) progress.Open(GetText(455), GetText(statusText), int(jobs.size()));
    int copied = 0;
    for (size_t i = 0; i < jobs.size(); i++) {
        const CopyJob& job = jobs[i];
        // A folder, link or device in the set is never read; only a plain file is replaced, so a link at
        // the destination is never written through.
        const bool replacing = replace && platform::IsRegularFile(job.destination);
        // A set inside the home's own picture folders would copy a picture onto itself, which empties it.
        if (platform::IsRegularFile(job.source) && !platform::IsSameFile(job.source, job.destination))
            copied += platform::CopyFile(job.source, job.destination, !replacing);
        if (menu) progress.Step(int(i) + 1);
    }
    progress.Close();
    // The next requester's backdrop is a copy of the screen: it must not show the window just closed.
    if (menu) menu->Redraw();
    return copied;
}
