// Shared pieces of the player editor tests: tables of players and clubs written and read back, an
// editor with its pages built around a new player, and user steps of their own.
#pragma once

#include "core/byte_writer.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/player.h"
#include "database/player_record.h"
#include "database/position_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/player_editor.h"
#include "editor_test_support.h"
#include "menu/text_button.h"
#include "menu/window_proc.h"
#include "platform/random.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editortest {

// An editor on its built pages with a new player, as the run starts it; the pages go with it.
struct TestEditor {
    explicit TestEditor(MenuSystem* menu) : e(menu)
    {
        e.BuildPages();
        e.BuildClubList();
        e.StartNewPlayer();
    }
    ~TestEditor()
    {
        e.DeletePages();
        delete e.player;
        e.player = nullptr;
    }
    TestEditor(const TestEditor&) = delete;
    TestEditor& operator=(const TestEditor&) = delete;

    void Send(Window* w, int id, int message, MenuParam param = 0)
    {
        if (w == e.personalWindow) e.OnPersonalPage(w, id, message, param);
        else e.OnAttributePage(w, id, message, param);
    }
    // The text typed and the input left, as the input reports it.
    void Type(Window* w, int id, const char* text)
    {
        w->SetInputText(id, text);
        Send(w, id, MM_EDIT);
    }
    void Press(Window* w, int id) { Send(w, id, MM_BUTTON); }
    static std::string Input(Window* w, int id)
    {
        const char* t = w->GetInputText(id);
        return t ? t : "";
    }
    static std::string TextOf(Window* w, int id)
    {
        const char* t = w->GetText(id);
        return t ? t : "";
    }

    PlayerEditor e;
};

class PlayerEditorTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        EditorHomeTest::SetUp();
        MakeFolders({"editor/" + std::string(GetText(76))});
        platform::SeedRandom(1);
    }

    static std::string TableFile(const char* table)
    {
        return Path("editor/" + std::string(GetText(76)) + "/" + table + ".twk");
    }
    static std::string FileBytes(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        if (!platform::ReadWholeFile(path.c_str(), &bytes)) return "";
        return std::string(bytes.begin(), bytes.end());
    }
    static void WriteTable(const char* table, const char* header, const std::vector<TableRecord>& records)
    {
        RecordFile file(DATA_VERSION, header);
        platform::RemoveFile(TableFile(table).c_str());
        ASSERT_EQ(file.Open(TableFile(table).c_str(), RecordFile::MODE_REWRITE), 1);
        for (const TableRecord& r : records)
            ASSERT_EQ(file.AppendRecord(r.id, r.bytes.data(), uint32_t(r.bytes.size())), 1) << r.id;
        ASSERT_EQ(file.Close(), 1);
    }
    static std::vector<TableRecord> ReadTable(const char* table, const char* header)
    {
        return ReadTableRecords(TableFile(table), header);
    }
    // A stored player of the name with skills for strength 50 at his position, of the club (or none).
    static PlayerRecord Stored(const char* name, int club = -1, int nation = 12, uint32_t listed = 0)
    {
        Player p;
        SetTextField(p.name, name);
        p.SetNationality(nation);
        p.GenerateSkills(int(listed), 50);
        PlayerRecord rec;
        EncodePlayerRecord(&rec, &p);
        CopyString(rec.picture, NO_PLAYER_PICTURE);
        rec.clubId = club;
        rec.hasClub = club != -1;
        rec.listedPosition = listed;
        return rec;
    }
    static std::vector<uint8_t> Bytes(const PlayerRecord& rec)
    {
        ByteWriter out;
        WritePlayerRecord(rec, out);
        return out.Bytes();
    }
    static void WritePlayers(const std::vector<std::pair<int, PlayerRecord>>& players)
    {
        std::vector<TableRecord> records;
        for (const auto& [id, rec] : players) records.push_back({id, Bytes(rec)});
        WriteTable(PLAYER_TABLE, PLAYER_TABLE_HEADER, records);
    }
    // A stored club of the name and nation with the squad.
    static std::vector<uint8_t> Club(const char* name, int nation, const std::vector<SquadEntry>& squad)
    {
        ClubRecord rec{};
        SetTextField(rec.name, name);
        CopyString(rec.bigPicture, NO_BIG_CLUB_PICTURE);
        CopyString(rec.smallPicture, NO_SMALL_CLUB_PICTURE);
        rec.nationCode = uint16_t(nation);
        rec.squadCount = uint32_t(squad.size());
        for (size_t i = 0; i < squad.size(); i++) rec.squad[i] = squad[i];
        ByteWriter out;
        WriteClubRecord(rec, out);
        return out.Bytes();
    }
    static void WriteClubs(const std::vector<std::pair<int, std::vector<uint8_t>>>& clubs)
    {
        std::vector<TableRecord> records;
        for (const auto& [id, bytes] : clubs) records.push_back({id, bytes});
        WriteTable(CLUB_TABLE, CLUB_TABLE_HEADER, records);
    }
    // Takes the requesters' font away (or gives it back): they then answer at once without a window.
    void HideFont(bool hide)
    {
        const std::string font = Path("fonts/bankgothic_12.fnt"), hidden = Path("fonts/hidden.fnt");
        if (hide) ASSERT_EQ(platform::RenameFile(font.c_str(), hidden.c_str()), 1);
        else ASSERT_EQ(platform::RenameFile(hidden.c_str(), font.c_str()), 1);
        menu->FreeFontCache();
    }
    // Waits for a requester still waiting for its answer (one that was answered may still be on top),
    // keeps its text and presses its button.
    UserStep Answer(std::string* text, int button)
    {
        return [this, text, button](MenuSystem& m) {
            Window* top = UserDriver::Top(m);
            if (!top || top->callback != RequesterCallback || !top->userData ||
                static_cast<RequesterResult*>(top->userData)->done)
                return false;
            return user.Answer(text, button)(m);
        };
    }
    // Waits for a requester, keeps its text and sets the quit event, which ends its wait.
    static UserStep QuitOnRequester(std::string* text)
    {
        return [text](MenuSystem& m) {
            Window* top = UserDriver::Top(m);
            if (!top || top->callback != RequesterCallback) return false;
            if (text) *text = UserDriver::Lines(top);
            QuitEvent().Set();
            return true;
        };
    }
    // Once the topmost window shows the marker gadget: a click on each of its visible gadgets but those
    // kept back.
    static UserStep ClickEveryGadget(int marker, std::vector<int> keep)
    {
        return [marker, keep](MenuSystem& m) {
            Window* w = UserDriver::Top(m);
            if (!w || !w->FindGadget(marker)) return false;
            for (int i = 0; i < w->gadgets.Count(); i++) {
                Gadget* g = w->gadgets.InCreationOrder(i);
                bool kept = !g->visible;
                for (int k : keep) kept |= g->id == k;
                if (kept) continue;
                int x = (g->rect.left + g->rect.right) / 2, y = (g->rect.top + g->rect.bottom) / 2;
                w->ClientToScreen(&x, &y);
                m.PushInput(1, WM_MOUSEMOVE, 0, x, y);
                m.PushInput(1, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
                m.PushInput(1, WM_LBUTTONUP, 0, x, y);
            }
            return true;
        };
    }
};

}  // namespace editortest
