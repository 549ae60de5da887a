// Fixtures of the club editor tests: player and club tables built record by record, read back whole,
// and the editor run on its page as a user would.
#pragma once

#include "core/byte_writer.h"
#include "database/club_record.h"
#include "database/player.h"
#include "database/player_record.h"
#include "database/position_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/list_dialog.h"
#include "editor/club_editor.h"
#include "editor_test_support.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace clubtest {

// The tests fill this by position, so {1, "Anton", 5} sets id, name and clubId and leaves the rest
// at their defaults. Reordering fields would shift those values.
struct PlayerSpec {
    int32_t id;
    std::string name;
    int32_t clubId = -1;  // -1: free
    int listIndex = 0;    // the position's list index
    int skill = 50;
    int code = -1;            // a position code in place of the list index's
    int storedStrength = -1;  // -1: the strength the skills give
};

// This is filled by position too: {3, "Lions", {}, -1, 25, 2, 90} gives rangeIndex 25, option 2
// and nationCode 90. Values are not limited here, so tests can store ones the editor has to
// correct.
struct ClubSpec {
    int32_t id;
    std::string name;
    std::vector<std::pair<uint32_t, std::string>> squad;  // id, name
    int32_t storedCount = -1;                             // -1: the squad's size
    uint32_t rangeIndex = 0, option = 0, nationCode = 12, average = 0;
    std::string bigPicture = NO_BIG_CLUB_PICTURE;
};

// Encodes a Player first and sets single record fields afterwards, so that the encoding cannot
// overwrite them. The id is not part of these bytes; WritePlayers puts it in the table record.
inline std::vector<uint8_t> PlayerBytes(const PlayerSpec& s)
{
    Player p;
    CopyString(p.name, s.name.c_str());
    p.positionCode = s.code >= 0 ? s.code : int32_t(ListIndexToPosition(uint32_t(s.listIndex)));
    for (double& k : p.skills) k = s.skill;
    PlayerRecord rec;
    EncodePlayerRecord(&rec, &p);
    rec.hasClub = s.clubId == -1 ? 0 : 1;
    rec.clubId = s.clubId;
    rec.listedPosition = uint32_t(p.positionCode);
    // Zero counts as a stored strength; only a negative value keeps the encoded one.
    if (s.storedStrength >= 0) rec.strength = uint32_t(s.storedStrength);
    ByteWriter w;
    WritePlayerRecord(rec, w);
    return w.Bytes();
}

// Builds the fixed head, patches the squad count into it, then appends 34 bytes for each squad
// entry: a 4-byte id and a 30-byte name. Two players add 68 bytes.
inline std::vector<uint8_t> ClubBytes(const ClubSpec& s)
{
    ClubRecord rec{};
    Club c;
    CopyString(c.name, s.name.c_str());
    EncodeClubHead(&rec, &c);
    SetTextField(rec.bigPicture, s.bigPicture.c_str());
    SetTextField(rec.smallPicture, NO_SMALL_CLUB_PICTURE);
    SetTextField(rec.soundName, "frei.wav");
    SetTextField(rec.text1, "Unnamed");
    SetTextField(rec.text2, "Unnamed");
    rec.rangeIndex = s.rangeIndex;
    rec.option = s.option;
    rec.nationCode = uint16_t(s.nationCode);
    rec.money = 50000000;
    rec.amountA = rec.amountB = 5000;
    rec.averageStrength = uint16_t(s.average);
    rec.kitA = rec.kitB = NoKit();
    ByteWriter w;
    WriteClubHead(rec, w);
    std::vector<uint8_t> bytes = w.Bytes();
    const uint32_t count = s.storedCount < 0 ? uint32_t(s.squad.size()) : uint32_t(s.storedCount);
    // Writes the count low byte first into bytes 202 to 205, so 2 becomes 02 00 00 00. It is
    // independent of the entries appended below, which lets a spec store a count that disagrees
    // with its squad.
    for (int b = 0; b < 4; b++) bytes[size_t(202 + b)] = uint8_t(count >> (8 * b));
    for (const auto& [id, name] : s.squad) {
        ByteWriter e;
        e.U32(id);
        // Zeroed so that bytes the name does not reach have a fixed value.
        char field[30] = {};
        CopyString(field, name.c_str());
        e.Bytes().insert(e.Bytes().end(), field, field + 30);
        bytes.insert(bytes.end(), e.Bytes().begin(), e.Bytes().end());
    }
    return bytes;
}

class ClubEditorTest : public editortest::EditorHomeTest {
protected:
    void SetUp() override
    {
        EditorHomeTest::SetUp();
        BuildNationList();
        MakeFolders({"editor/" + std::string(GetText(76))});
    }
    void TearDown() override
    {
        // A test may have pointed this at a Sound on its own stack, which is gone by now; it is
        // cleared before the base class tears down.
        GlobalSound = nullptr;
        EditorHomeTest::TearDown();
    }
    static std::string TablePath(const char* table) { return Path("editor/" + std::string(GetText(76)) + "/" + table + ".twk"); }
    static void WriteTable(const char* table, const char* header, const std::vector<TableRecord>& records)
    {
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // goes on.
        ASSERT_EQ(WriteRecordFile(TablePath(table).c_str(), header, records), 1);
    }
    static void WritePlayers(const std::vector<PlayerSpec>& players)
    {
        std::vector<TableRecord> records;
        for (const PlayerSpec& p : players) records.push_back({p.id, PlayerBytes(p)});
        WriteTable(PLAYER_TABLE, PLAYER_TABLE_HEADER, records);
    }
    static void WriteClubs(const std::vector<ClubSpec>& clubs)
    {
        std::vector<TableRecord> records;
        for (const ClubSpec& c : clubs) records.push_back({c.id, ClubBytes(c)});
        WriteTable(CLUB_TABLE, CLUB_TABLE_HEADER, records);
    }
    static std::vector<uint8_t> FileBytes(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        platform::ReadWholeFile(path.c_str(), &bytes);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // Every record of a table in its order.
    static std::vector<TableRecord> Records(const char* table, const char* header)
    {
        return editortest::ReadTableRecords(TablePath(table), header);
    }
    static std::vector<TableRecord> Clubs() { return Records(CLUB_TABLE, CLUB_TABLE_HEADER); }
    static ClubRecord Decoded(const TableRecord& r)
    {
        ClubRecord rec;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(ReadClubRecord(r.bytes.data(), r.bytes.size(), &rec), 1);
        return rec;
    }
    // An id the table lacks gives the zeroed record; with duplicate ids the later one is read
    // last.
    static PlayerRecord PlayerOf(int32_t id)
    {
        PlayerRecord rec{};
        for (const TableRecord& r : Records(PLAYER_TABLE, PLAYER_TABLE_HEADER))
            if (r.id == id) ReadPlayerRecord(r.bytes.data(), r.bytes.size(), &rec);
        return rec;
    }
    // The editor's page window while it runs.
    Window* PageOf(ClubEditor& editor) { return menu->FindWindow(editor.windowId); }
    // An edit of an input as the page receives it when typing ends.
    editortest::UserStep Type(ClubEditor& editor, int id, const char* text)
    {
        // Copied because the step runs later, inside the editor's loop; the editor itself is
        // captured by reference and must outlive the step.
        std::string typed = text;
        return user.On(id, [&editor, id, typed](Window* w) {
            w->SetInputText(id, typed.c_str());
            editor.OnPage(w, id, MM_EDIT, 0);
        });
    }
    // Answers the next requester and waits until it has closed, so that the next step cannot take the
    // closing requester for a new one.
    editortest::UserStep Reply(std::string* text, int button)
    {
        // Holds -1 until a requester is answered, then that window's id. It is shared so that
        // copies of the step see the same state.
        auto answered = std::make_shared<int>(-1);
        return [this, text, button, answered](MenuSystem& m) {
            // Second phase: the step is done once the answered window no longer exists.
            if (*answered != -1) return m.FindWindow(*answered) == nullptr;
            Window* top = editortest::UserDriver::Top(m);
            if (!top || top->callback != RequesterCallback || !top->FindGadget(REQUESTER_BUTTON + button)) return false;
            // Read before the click, since the click may close the window.
            if (text) *text = editortest::UserDriver::Lines(top);
            // The id is kept only if the click succeeded; otherwise the next call tries again.
            if (user.Click(REQUESTER_BUTTON + button)(m)) *answered = top->id;
            return false;
        };
    }
    void Finish()
    {
        // Meant for after the editor has returned. A timeout names the step reached, and the
        // second check catches steps still waiting when the editor closed early.
        EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
        EXPECT_TRUE(user.Finished());
    }
};

}  // namespace clubtest
