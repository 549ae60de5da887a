// The window export file: its exact bytes for a window of three gadgets, the record of each kind of
// window, a file that cannot be written, which window the trigger takes, the save dialog's answer and
// the Shift + right press.
#include "gadget_fixture.h"
#include "gfx/picture.h"
#include "menu/dlg_record.h"
#include "menu/input_ring.h"
#include "platform/file.h"
#include "platform/save_dialog.h"
#include "tests/platform/env_scope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace menutest;

namespace {

// Exports windows to a file, reads the bytes back and compares them with records built by hand.
// The tests start from the fixture's shown window; ThreeGadgets fills it where gadget records
// matter, and GadgetRecord gives the fields that the gadget kinds share. The file is a count word
// and then, for each record, a size word and the record itself, so record i begins at 8 + i x
// 1112. U32 joins four bytes lowest first, which makes 54 04 00 00 read as 1108.
uint32_t U32(const std::vector<unsigned char>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

// The common part of a gadget's record, as the file must hold it.
DlgRecord GadgetRecord(const Gadget* g, uint32_t type)
{
    // The kind-specific fields are left to the caller, who may also overwrite what is put here, as
    // the slider does with its width and the word at 32.
    DlgRecord r;
    r.PutU32(DLG_SIZE, 1108);
    r.PutU32(DLG_KIND, type);
    r.PutU32(DLG_X, uint32_t(g->originX));
    r.PutU32(DLG_Y, uint32_t(g->originY));
    r.PutU32(DLG_WIDTH, uint32_t(g->rect.right - g->rect.left));
    r.PutU32(DLG_HEIGHT, uint32_t(g->rect.bottom - g->rect.top));
    r.PutU32(32, 13);
    r.PutU32(296, 13);
    r.PutU32(1088, uint32_t(g->id));
    return r;
}

struct WindowExportTest : GadgetWindow {
    void SetUp() override
    {
        GadgetWindow::SetUp();
        menu->ShowWindow(window->id);
        menu->Pump();
    }
    std::string File(const char* name) const { return media.Path(name); }
    std::vector<unsigned char> Read(const std::string& path) const
    {
        std::vector<unsigned char> bytes;
        // EXPECT and not ASSERT, because ASSERT cannot leave a function that returns a value.
        // After a failure the caller still gets whatever was read, and its own checks report too.
        EXPECT_EQ(platform::ReadWholeFile(path.c_str(), &bytes), 1) << path;
        return bytes;
    }
    // A text, an input and a slider with colours of their own.
    void ThreeGadgets()
    {
        // A failed ASSERT leaves this helper and not the calling test, which then goes on with
        // fewer gadgets.
        ASSERT_EQ(window->AddText(1, 5, 6, "test.fnt", "Hello"), 1);
        window->SetTextColor(1, 0x123456);
        ASSERT_EQ(window->AddInput(2, 7, 30, "test", "typed", 120), 1);
        // The four input colours differ in every byte, so two of them swapped in the file would
        // show. The expected record has them in this order from offset 816.
        window->SetInputColor(2, 0x010101);
        window->SetInputEditColor(2, 0x020202);
        window->SetInputHoverColor(2, 0x030303);
        window->SetInputCursorColor(2, 0x040404);
        ASSERT_EQ(window->AddSlider(3, 9, 60, 100, "sl_00", 0, 0), 1);
        const uint32_t fill[3] = {0x102030, 0x405060, 0x708090};
        window->SetSliderParams(3, fill);
    }
};

TEST_F(WindowExportTest, AWindowOfThreeGadgetsIs4452Bytes)
{
    ThreeGadgets();
    ASSERT_EQ(window->ExportDialog(File("three.dlg").c_str()), 1);
    const std::vector<unsigned char> bytes = Read(File("three.dlg"));
    ASSERT_EQ(bytes.size(), 4452u);  // 4 + 4 x (4 + 1108)
    EXPECT_EQ(U32(bytes, 0), 4u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(U32(bytes, 4 + size_t(i) * 1112), 1108u) << i;

    DlgRecord windowRecord;
    windowRecord.PutU32(DLG_SIZE, 1108);
    windowRecord.PutU32(DLG_KIND, 0);  // a frame window
    windowRecord.PutU32(DLG_X, 10);
    windowRecord.PutU32(DLG_Y, 20);
    windowRecord.PutU32(DLG_WIDTH, 280);
    windowRecord.PutU32(DLG_HEIGHT, 180);
    for (int i = 0; i < 4; i++) windowRecord.PutU32(1072 + 4 * i, WINDOW_COLOUR_UNSET);

    DlgRecord text = GadgetRecord(window->FindGadget(1), 103);
    // Gadget media names are held in upper case with their extension: test.fnt, and for the input
    // plain test, both become TEST.FNT. The field is 260 bytes from 36 and ends where the word at
    // 296 begins.
    text.PutText(36, 260, "TEST.FNT");
    text.PutText(300, 512, "Hello");
    text.PutU32(812, 1);
    text.PutU32(816, 0x123456);
    text.PutU32(820, 0);           // left aligned
    text.PutU32(824, 0);           // no box width
    text.PutU32(828, 0xFFFFFFFF);  // nor height

    DlgRecord input = GadgetRecord(window->FindGadget(2), 113);
    input.PutText(36, 260, "TEST.FNT");
    input.PutText(300, 512, "typed");
    input.PutU32(812, 1);
    for (int i = 0; i < 4; i++) input.PutU32(816 + 4 * i, 0x010101u * uint32_t(i + 1));

    DlgRecord slider = GadgetRecord(window->FindGadget(3), 110);
    // Overwrites the rectangle's width that GadgetRecord put there; the file holds the 100 passed
    // to AddSlider.
    slider.PutU32(DLG_WIDTH, 100);  // the length
    slider.PutU32(32, 3);
    slider.PutText(36, 260, "SL_00.SPR");
    slider.PutU32(300, 0x102030);
    slider.PutU32(304, 0x405060);
    slider.PutU32(308, 0x708090);

    const DlgRecord* expected[4] = {&windowRecord, &text, &input, &slider};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        // Skips the count word and this record's size word: record 2 starts at 8 + 2224 = 2232.
        const unsigned char* got = bytes.data() + 8 + size_t(i) * 1112;
        for (int at = 0; at < DLG_RECORD_SIZE; at++)
            if (got[at] != expected[i]->bytes[at]) {
                ADD_FAILURE() << "first difference at offset " << at;
                break;
            }
    }
}

TEST_F(WindowExportTest, EachKindOfWindowNamesItsBackground)
{
    media.Sprite16("piece.spr", 16, 16, RED_555);
    media.WindowFileOf("dialog.set", {"piece.spr"}, {Place(0, 0)});
    Picture picture(64, 32, 2);
    // The requester finds its picture through the tga extension path, so it must be saved in the
    // pictures folder before the window is created.
    ASSERT_EQ(picture.SaveTGA(nullptr, 0, media.Path("pictures/back.tga").c_str()), 1);
    const uint32_t unset = WINDOW_COLOUR_UNSET;
    const struct {
        int id;
        uint32_t kind, code;
        const char* name;
    } cases[] = {
        {menu->CreateFileWindow(3, 4, "dialog.set", nullptr, 0x112233, unset, unset, unset, nullptr), 3, 12, "dialog.set"},
        {menu->CreateRequester("back.tga", nullptr), 4, 2, "back.tga"},
        {menu->CreatePictureWindow(new Picture(8, 8, 2), nullptr), 4, 2, ""},
        {window->id, 0, 0, ""},
    };
    // The windows already exist here, created by the table's initialisers or by the fixture; each
    // export replaces the same file.
    for (const auto& c : cases) {
        Window* w = menu->FindWindow(c.id);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->ExportDialog(File("kind.dlg").c_str()), 1);
        const std::vector<unsigned char> bytes = Read(File("kind.dlg"));
        ASSERT_EQ(bytes.size(), 4u + 1112u);
        EXPECT_EQ(U32(bytes, 8 + 8), c.kind) << c.name;
        EXPECT_EQ(U32(bytes, 8 + 32), c.code) << c.name;
        // Unlike the gadgets' media names, the background's name keeps its case.
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 8 + 36), c.name);
    }
    // Reads the file left by the last case, the frame window, so that case has to stay last: the
    // first one sets this colour to 0x112233.
    EXPECT_EQ(U32(Read(File("kind.dlg")), 8 + 1072), unset);
}

TEST_F(WindowExportTest, AFileThatCannotBeWrittenIsNotLeftBehind)
{
    ThreeGadgets();
    EXPECT_EQ(window->ExportDialog(File("no/such/folder/x.dlg").c_str()), 0);
    EXPECT_EQ(window->ExportDialog(""), 0);
    // A full disk: the file is removed rather than left cut short.
    if (platform::FileExists("/dev/full")) {
        // On Linux this device opens but refuses each write, so the failure comes after the file
        // was opened.
        EXPECT_EQ(window->ExportDialog("/dev/full"), 0);
        EXPECT_TRUE(platform::FileExists("/dev/full"));  // not a plain file: never removed
    }
}

TEST_F(WindowExportTest, TheTriggerTakesTheGivenModalOrTopmostWindow)
{
    Window* upper = ShownFrameWindow(*menu, 200, 100, 50, 50, Record);
    ASSERT_NE(upper, nullptr);
    // The first point lies in both windows, 10 to 290 by 20 to 200 and 200 to 250 by 100 to 150;
    // the second lies in neither.
    MouseState over{220, 120, 0, 0, 0, 0}, outside{5, 590, 0, 0, 0, 0};
    const std::string file = File("trigger.dlg");
    auto widthOf = [&] { return U32(Read(file), 8 + 20); };  // the creation width tells the windows apart

    ASSERT_EQ(menu->ExportWindowDialog(window, file.c_str(), &over), 1);
    EXPECT_EQ(widthOf(), 280u);
    ASSERT_EQ(menu->ExportWindowDialog(nullptr, file.c_str(), &over), 1);
    EXPECT_EQ(widthOf(), 50u);
    menu->SetModalWindow(window);
    // The modal window is taken although the upper window still covers the point.
    ASSERT_EQ(menu->ExportWindowDialog(nullptr, file.c_str(), &over), 1);
    EXPECT_EQ(widthOf(), 280u);
    menu->ClearModalWindow();
    menu->HideWindow(upper->id);
    ASSERT_EQ(menu->ExportWindowDialog(nullptr, file.c_str(), &over), 1);
    EXPECT_EQ(widthOf(), 280u);
    EXPECT_EQ(menu->ExportWindowDialog(nullptr, file.c_str(), &outside), 0);
}

TEST_F(WindowExportTest, TheSaveDialogsAnswerIsWhereTheWindowGoes)
{
    ThreeGadgets();
    MouseState over{window->clientRect.left + 1, window->clientRect.top + 1, 0, 0, 0, 0};
    {
        // Without a desktop (the tests run headless) no dialog and no file.
        EnvScope none(platform::SAVE_DIALOG_ANSWER_VARIABLE, nullptr);
        EXPECT_EQ(menu->ExportWindowDialog(nullptr, nullptr, &over), 0);
    }
    {
        EnvScope cancelled(platform::SAVE_DIALOG_ANSWER_VARIABLE, "");
        EXPECT_EQ(menu->ExportWindowDialog(nullptr, nullptr, &over), 0);
    }
    const std::string chosen = File("chosen");
    // Stands until the end of the test, because the right press below asks for a file name too.
    EnvScope answer(platform::SAVE_DIALOG_ANSWER_VARIABLE, chosen.c_str());
    ASSERT_EQ(menu->ExportWindowDialog(nullptr, nullptr, &over), 1);
    EXPECT_EQ(Read(chosen + ".dlg").size(), 4452u);  // the default extension added

    // Shift + right press: the window is exported, and the press still reaches the gadget under it.
    platform::RemoveFile((chosen + ".dlg").c_str());
    auto* probe = new ProbeGadget(window, 9);
    probe->Move(200, 100);
    window->AddGadget(probe, 9);
    const int x = window->clientRect.left + 205, y = window->clientRect.top + 105;
    Inject(*menu, WM_MOUSEMOVE, 0, x, y);
    Inject(*menu, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, x, y);
    EXPECT_EQ(probe->Count(GM_RIGHT_DOWN), 1);
    // The probe adds a record: the window and four gadgets make 5564 bytes.
    EXPECT_EQ(Read(chosen + ".dlg").size(), 4u + 5 * 1112u);
    // Without Shift nothing is exported.
    platform::RemoveFile((chosen + ".dlg").c_str());
    Inject(*menu, WM_RBUTTONUP, 0, x, y);
    Inject(*menu, WM_RBUTTONDOWN, MK_RBUTTON, x, y);
    EXPECT_FALSE(platform::FileExists((chosen + ".dlg").c_str()));
    EXPECT_EQ(probe->Count(GM_RIGHT_DOWN), 2);
}

}  // namespace
