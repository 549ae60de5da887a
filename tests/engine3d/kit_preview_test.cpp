// The kit preview on the demo home's models and kits: counts, the stored kit, an empty preview, a kit
// that fails and the next that loads, a golden frame, one stride of frames written as pictures, and the
// trot's clock. With TWK_KIT_FRAMES set the pictures go there instead of the test's home.
#include "engine3d/kit_preview3d.h"

#include "app/setup_resources.h"
#include "core/load_class.h"
#include "engine3d/engine3d.h"
#include "engine3d/texture3d.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/process.h"
#include "tools/demo_kits.h"
#include "tools/demo_model.h"
#include "frame_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FRAME_WIDTH = 176, FRAME_HEIGHT = 344;
constexpr int FRAME_PIXELS = FRAME_WIDTH * FRAME_HEIGHT;

uint32_t fakeNow = 0;
uint32_t FakeTime() { return fakeNow; }

using Frame = std::vector<uint32_t>;

class KitPreviewHome : public testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twkkit");
        ASSERT_FALSE(root.empty());
        std::string why;
        ASSERT_EQ(WriteDemoModels(root.c_str(), &why), 1) << why;
        ASSERT_EQ(WriteDemoShadowTextures(root.c_str(), &why), 1) << why;
        ASSERT_EQ(WriteDemoKits(root.c_str(), &why), 1) << why;
        files.reset(SetupResources((root + "/").c_str()));
        fakeNow = 1000;
        platform::SetTimeSource(FakeTime);
    }
    void TearDown() override
    {
        platform::SetTimeSource(nullptr);
        files.reset();
        platform::RemoveTree(root.c_str());
    }

    // A preview made at the clock's time now.
    std::unique_ptr<KitPreview3D> Make(uint32_t now, int* error)
    {
        fakeNow = now;
        return std::make_unique<KitPreview3D>(files.get(), error, FRAME_WIDTH, FRAME_HEIGHT);
    }
    static Frame Render(KitPreview3D& preview, uint32_t now, float angle)
    {
        preview.RenderFrame(now, angle);
        const uint32_t* p = preview.GetFrameBuffer();
        return p ? Frame(p, p + FRAME_PIXELS) : Frame();
    }
    void RemoveHomeFile(const std::string& name) { ASSERT_EQ(platform::RemoveFile((root + "/" + name).c_str()), 1) << name; }

    std::string root;
    std::unique_ptr<LoadClass> files;
};

int Drawn(const Frame& f)
{
    int n = 0;
    for (uint32_t p : f) n += (p & 0xFFFFFF) != 0;
    return n;
}

std::vector<int> Counts(const int* c) { return std::vector<int>(c, c + KIT_DESIGN_PARTS); }

TEST_F(KitPreviewHome, DemoCountsAndTheDefaultKit)
{
    int error = -1;
    auto preview = Make(1000, &error);
    ASSERT_EQ(error, 0);
    int counts[KIT_DESIGN_PARTS], subcounts[KIT_DESIGN_PARTS];
    EXPECT_EQ(preview->CountDesigns(counts), 0);
    EXPECT_EQ(Counts(counts), (std::vector<int>{4, 2, 2, 2, 2}));
    const struct {
        int designs[KIT_DESIGN_PARTS];
        std::vector<int> subdesigns;
    } cases[] = {
        {{1, 1, 1, 1, 1}, {3, 2, 3, 2, 3}},
        {{2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
        {{3, 1, 1, 1, 1}, {4, 2, 3, 2, 3}},
        {{DEMO_KIT_GREEN_DESIGN, 1, 1, 1, 1}, {1, 2, 3, 2, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preview->CountSubdesigns(c.designs, subcounts), 0);
        EXPECT_EQ(Counts(subcounts), c.subdesigns);
    }
    const KitRequest& kit = preview->kit;
    EXPECT_EQ(kit.shirtNumber, 11);
    EXPECT_EQ(kit.sponsor, 1);
    EXPECT_EQ(kit.sponsorVariant, 1);
    for (const KitChoice& part : kit.parts) {
        EXPECT_EQ(part.design, 1);
        EXPECT_EQ(part.subdesign, 1);
    }
    EXPECT_EQ(preview->modelsLoaded, 1);
    EXPECT_NE(preview->GetFrameBuffer(), nullptr);
}

// The kit is stored clamped to 1 ... the counts of the demo configuration, and always loads.
TEST_F(KitPreviewHome, ClampTable)
{
    int error = -1;
    auto preview = Make(1000, &error);
    ASSERT_EQ(error, 0);
    const struct {
        int designs[KIT_DESIGN_PARTS], subdesigns[KIT_DESIGN_PARTS], number;
        int storedNumber;
        KitChoice stored[KIT_DESIGN_PARTS];
    } cases[] = {
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 0, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 120, 99, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, -5, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 99, 99, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        // Design 9 of 4 is design 4, and its subdesign is clamped to design 4's single one.
        {{9, 1, 1, 1, 1}, {5, 1, 1, 1, 1}, 7, 7, {{4, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{2, 1, 1, 1, 1}, {9, 1, 1, 1, 1}, 23, 23, {{2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 10, 10, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{3, 9, 9, 9, 9}, {4, 9, 9, 9, 9}, 11, 11, {{3, 4}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}},
        {{-7, 2, 1, 2, 1}, {3, -1, 3, 2, 3}, 5, 5, {{1, 3}, {2, 1}, {1, 3}, {2, 2}, {1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << ", shirt " << c.designs[0] << "/" << c.subdesigns[0]);
        preview->SetKit(c.designs, c.subdesigns, c.number);
        const KitRequest& kit = preview->kit;
        EXPECT_EQ(kit.shirtNumber, c.storedNumber);
        EXPECT_EQ(kit.sponsor, 1);
        EXPECT_EQ(kit.sponsorVariant, 1);
        for (int i = 0; i < KIT_DESIGN_PARTS; i++) {
            EXPECT_EQ(kit.parts[i].design, c.stored[i].design) << i;
            EXPECT_EQ(kit.parts[i].subdesign, c.stored[i].subdesign) << i;
        }
        EXPECT_EQ(preview->modelsLoaded, 1);
    }
}

// Without the standing animation the preview is empty: the engine's code, no counts, no frame buffer,
// and every later call does nothing.
TEST_F(KitPreviewHome, MissingStandingAnimationLeavesThePreviewEmpty)
{
    RemoveHomeFile(std::string("engine/objects/") + DEMO_STAND_ANIMATION);
    int error = -1;
    auto preview = Make(1000, &error);
    EXPECT_EQ(error, MODEL_ERROR_OPEN);
    EXPECT_EQ(preview->engine, nullptr);
    EXPECT_EQ(preview->camera, -1);
    int counts[KIT_DESIGN_PARTS] = {9, 9, 9, 9, 9};
    EXPECT_EQ(preview->CountDesigns(counts), 0);
    EXPECT_EQ(Counts(counts), (std::vector<int>{0, 0, 0, 0, 0}));
    const int designs[KIT_DESIGN_PARTS] = {1, 1, 1, 1, 1};
    for (int& c : counts) c = 9;
    EXPECT_EQ(preview->CountSubdesigns(designs, counts), 0);
    EXPECT_EQ(Counts(counts), (std::vector<int>{0, 0, 0, 0, 0}));
    preview->SetKit(designs, designs, 11);
    preview->RenderFrame(1050, 0.0f);
    EXPECT_EQ(preview->GetFrameBuffer(), nullptr);
    EXPECT_EQ(preview->engine, nullptr);
    // Released again by the deletion.
    preview->Release();
}

// A kit whose texture is missing shows nothing but keeps the engine: the next kit loads and renders.
TEST_F(KitPreviewHome, BadSubdesignThenGoodOneRendersAgain)
{
    RemoveHomeFile("engine/textures/soccertextures/" + DemoKitTextureName(KIT_DESIGN_SHIRT, 1, 2, 0) + ".tex");
    int error = -1;
    auto preview = Make(1000, &error);
    ASSERT_EQ(error, 0);
    const int designs[KIT_DESIGN_PARTS] = {1, 1, 1, 1, 1};
    const int bad[KIT_DESIGN_PARTS] = {2, 1, 1, 1, 1}, good[KIT_DESIGN_PARTS] = {3, 1, 1, 1, 1};
    EXPECT_GT(Drawn(Render(*preview, 1050, 0.0f)), FRAME_PIXELS / 4);

    preview->SetKit(designs, bad, 11);
    EXPECT_EQ(preview->modelsLoaded, 0);
    ASSERT_NE(preview->engine, nullptr);
    for (const Texture3D* t : preview->engine->textures) EXPECT_EQ(t, nullptr);
    Frame empty = Render(*preview, 1100, 0.0f);
    ASSERT_EQ(empty.size(), size_t(FRAME_PIXELS));
    EXPECT_EQ(Drawn(empty), 0);
    int counts[KIT_DESIGN_PARTS];
    EXPECT_EQ(preview->CountDesigns(counts), 0);
    EXPECT_EQ(counts[KIT_DESIGN_SHIRT], 4);

    preview->SetKit(designs, good, 11);
    EXPECT_EQ(preview->modelsLoaded, 1);
    EXPECT_EQ(preview->kit.parts[KIT_DESIGN_SHIRT].subdesign, 3);
    EXPECT_GT(Drawn(Render(*preview, 1150, 0.0f)), FRAME_PIXELS / 4);
}

// The kit of every colour, one second into the trot: sky-blue shirt with the sponsor, navy shorts, red
// socks, gold shoes, brown skin, on the podium with the shadow beside the feet.
const int kGoldenDesigns[KIT_DESIGN_PARTS] = {3, 2, 1, 2, 1};
const int kGoldenSubdesigns[KIT_DESIGN_PARTS] = {2, 2, 3, 1, 2};

struct GoldenPixel {
    const char* what;
    int x, y;
    uint32_t colour;
};
// Points inside flat areas, so that a pixel's shift changes nothing; the shadow lies on a podium tile,
// darker than the tile in the light.
const GoldenPixel kGolden[] = {
    {"background, top right", 170, 10, 0x000000}, {"background, left", 10, 100, 0x000000},
    {"face", 83, 26, 0x8E5C3B},                   {"shirt", 90, 117, 0x61A1D0},
    {"sponsor band", 96, 103, 0xE2B348},          {"shorts", 69, 153, 0x090E29},
    {"forearm", 122, 127, 0x593A25},              {"sock", 102, 223, 0x7F0E0E},
    {"shoe", 101, 260, 0x69551F},                 {"podium tile", 18, 324, 0x515967},
    {"shadow on the podium", 134, 278, 0x383D47},
};
constexpr int GOLDEN_TOLERANCE = 4;
constexpr int GOLDEN_DRAWN = 29775;

int Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > GOLDEN_TOLERANCE) return 0;
    return 1;
}

TEST_F(KitPreviewHome, GoldenFrame)
{
    int error = -1;
    auto preview = Make(1000, &error);
    ASSERT_EQ(error, 0);
    preview->SetKit(kGoldenDesigns, kGoldenSubdesigns, 11);
    Frame frame = Render(*preview, 2000, 0.0f);
    ASSERT_EQ(frame.size(), size_t(FRAME_PIXELS));
    std::string out = platform::GetEnv("TWK_KIT_FRAMES");
    SaveFramePicture(frame, FRAME_WIDTH, FRAME_HEIGHT, (out.empty() ? root : out) + "/kit_golden.tga");
    for (const GoldenPixel& g : kGolden) {
        uint32_t p = frame[size_t(g.y) * FRAME_WIDTH + size_t(g.x)] & 0xFFFFFF;
        EXPECT_TRUE(Near(p, g.colour)) << g.what << " at " << g.x << "," << g.y << ": " << std::hex << p;
    }
    EXPECT_NEAR(Drawn(frame), GOLDEN_DRAWN, FRAME_PIXELS / 100);
}

// One stride of the trot (800 ms) in eight frames, the player turning by 16 each: written as pictures,
// each frame another pose, and the stride's end the pose of its start.
TEST_F(KitPreviewHome, FramesOfOneStrideAsPictures)
{
    int error = -1;
    auto preview = Make(1000, &error);
    ASSERT_EQ(error, 0);
    const int designs[KIT_DESIGN_PARTS] = {1, 1, 1, 1, 1}, subdesigns[KIT_DESIGN_PARTS] = {2, 1, 3, 1, 2};
    preview->SetKit(designs, subdesigns, 7);
    std::string out = platform::GetEnv("TWK_KIT_FRAMES");
    if (out.empty()) out = root;
    Frame previous, first;
    for (int k = 0; k < 8; k++) {
        Frame f = Render(*preview, 2000 + 100 * uint32_t(k), float(16 * k));
        EXPECT_GT(Drawn(f), FRAME_PIXELS / 4) << k;
        EXPECT_TRUE(f != previous) << k;
        std::string path = out + "/kit_stride_" + std::to_string(k) + ".tga";
        SaveFramePicture(f, FRAME_WIDTH, FRAME_HEIGHT, path);
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(platform::ReadWholeFile(path.c_str(), &bytes));
        EXPECT_EQ(bytes.size(), size_t(18 + 3 * FRAME_PIXELS)) << path;
        if (k == 0) first = f;
        previous = f;
    }
    EXPECT_TRUE(Render(*preview, 2800, 0.0f) == first);
}

// The trot runs on the time since the preview was made: a preview made late in the clock's range, or
// across its wrap, shows what one made early shows at the same age, and so does one ten hours old.
TEST_F(KitPreviewHome, TheTrotRunsOnTimeSinceThePreviewWasMade)
{
    const uint32_t age = 2013;  // 50.325 frames: not a whole number in any precision
    int error = -1;
    auto early = Make(1000, &error);
    ASSERT_EQ(error, 0);
    const Frame expected = Render(*early, 1000 + age, 40.0f);
    ASSERT_EQ(expected.size(), size_t(FRAME_PIXELS));
    for (uint32_t made : {0x7FFFF000u, 0xF0000000u, 0xFFFFFC00u}) {
        SCOPED_TRACE(made);
        auto late = Make(made, &error);
        ASSERT_EQ(error, 0);
        EXPECT_TRUE(Render(*late, made + age, 40.0f) == expected);
    }
    const uint32_t tenHours = 36000000;  // 45000 strides
    EXPECT_TRUE(Render(*early, 1000 + age + tenHours, 40.0f) == expected);
    EXPECT_TRUE(Render(*early, 1000 + age + tenHours + 150, 40.0f) != expected);
}

}  // namespace
