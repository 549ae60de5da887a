// The window export file (".dlg"): the window's record and one per gadget, and the trigger that asks
// for the file.
#include "core/fatal_error.h"
#include "menu/dlg_record.h"
#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "platform/save_dialog.h"

#include <string>

#include "core/safeguards.h"

namespace {

// Saves a window's layout to a file. MenuSystem::ExportWindowDialog settles which window is meant
// and, if no name is given, asks the user for one; Window::ExportDialog then writes a record
// count, the window's own record and the gadgets' records in creation order. Each gadget fills its
// record in WriteDlgRecord, and the first failed write ends the export.
const platform::SaveDialogFilter kDlgFilters[] = {
    {"formwright dialog file (*.dlg)", "*.dlg"},
    {"All Files", "*.*"},
};
constexpr char DLG_DIALOG_TITLE[] = "Specify file to export window dialog";
constexpr char DLG_EXTENSION[] = "dlg";

// Writes the low byte first whatever the machine's own byte order: 0x00000102 goes out as 02 01 00
// 00. The result is 1 only if all four bytes were taken.
int WriteU32(FILE* file, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return fwrite(bytes, 1, 4, file) == 4;
}

}  // namespace

int Gadget::WriteDlgRecord(FILE* file)
{
    DlgRecord record;
    record.PutU32(DLG_SIZE, DLG_RECORD_SIZE);
    record.PutU32(DLG_X, uint32_t(originX));
    record.PutU32(DLG_Y, uint32_t(originY));
    record.PutU32(DLG_WIDTH, uint32_t(rect.right - rect.left));
    record.PutU32(DLG_HEIGHT, uint32_t(rect.bottom - rect.top));
    record.PutU32(DLG_CODE, DLG_CODE_NONE);
    record.PutU32(DLG_CODE2, DLG_CODE_NONE);
    record.PutU32(DLG_ID, uint32_t(id));
    // The gadget's own export comes after the common fields, so a value it puts in one of them,
    // such as a code, replaces the default set above.
    Export(&record);
    return record.Write(file);
}

int Window::ExportDialog(const char* fileName)
{
    if (!fileName || !*fileName) return 0;
    FILE* file = platform::OpenFile(fileName, "wb");
    if (!file) return 0;
    DlgRecord record;
    const WindowKind kind = Kind();
    record.PutU32(DLG_SIZE, DLG_RECORD_SIZE);
    record.PutU32(DLG_KIND, uint32_t(kind));
    record.PutU32(DLG_X, uint32_t(creationX));
    record.PutU32(DLG_Y, uint32_t(creationY));
    record.PutU32(DLG_WIDTH, uint32_t(creationWidth));
    record.PutU32(DLG_HEIGHT, uint32_t(creationHeight));
    if (kind == WINDOW_FILE || kind == WINDOW_PICTURE) {
        record.PutU32(DLG_CODE, kind == WINDOW_FILE ? DLG_CODE_WINDOW_FILE : DLG_CODE_PICTURE);
        record.PutText(DLG_NAME, DLG_NAME_SIZE, name.c_str());
    }
    for (int i = 0; i < 4; i++) record.PutU32(DLG_COLOURS + 4 * i, colours[i]);

    // The count includes the window's own record, so a window with three gadgets writes 4.
    int written = WriteU32(file, uint32_t(gadgets.Count() + 1)) && record.Write(file);
    for (int i = 0; i < gadgets.Count() && written; i++) written = gadgets.InCreationOrder(i)->WriteDlgRecord(file);
    // Buffered data may reach the disk only when the file is closed, so a full disk can first show
    // here.
    if (fclose(file) != 0) written = 0;
    // A file cut short would be read as a different window.
    if (!written && platform::IsRegularFile(fileName)) platform::RemoveFile(fileName);
    return written;
}

// A window passed in wins, then the modal window, then the visible window under the pointer,
// searched from the end of the list. The request to the save dialog gives the number of filters as
// a plain 2, which has to change along with kDlgFilters.
int MenuSystem::ExportWindowDialog(Window* window, const char* fileName, const MouseState* state)
{
    if (!window) window = GetModalWindow();
    const int x = state ? state->x : mouseX, y = state ? state->y : mouseY;
    for (int i = windowCount - 1; i >= 0 && !window; i--)
        if (windows[i]->visible && windows[i]->ContainsPoint(x, y)) window = windows[i];
    if (!window) return 0;
    // With a name given, no dialog opens and a failure is reported through the return value alone.
    if (fileName) return window->ExportDialog(fileName);

    // The toolkit's own input waits while the dialog is open.
    const platform::SaveDialogRequest request{DLG_DIALOG_TITLE, kDlgFilters, 2, DLG_EXTENSION};
    std::string chosen, why;
    if (!platform::AskSaveFileName(request, &chosen, &why)) {
        // An empty reason ends the export without a warning.
        if (!why.empty()) ShowWarning("The window was not exported: %s.", why.c_str());
        return 0;
    }
    if (window->ExportDialog(chosen.c_str())) return 1;
    ShowWarning("The window could not be exported to \"%s\".", chosen.c_str());
    return 0;
}
