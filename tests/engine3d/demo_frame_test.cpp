// The demo player on its podium, rendered as the kit preview renders a frame, on the processor-only
// device: the podium, the player in plain kit colours and its shadow darkening the podium. With
// TWK_FRAME_TGA set the frame is also written there as a TGA.
#include "engine3d/engine3d.h"

#include "engine3d/soft_render_device.h"
#include "platform/process.h"
#include "tools/demo_model.h"
#include "engine_home.h"
#include "frame_picture.h"

#include <vector>

namespace {

constexpr int FRAME_WIDTH = 176, FRAME_HEIGHT = 344;

// Kit part colours, 1 to 9: shirt front and back, arm, shoe, shorts, head, leg, hands and arms, sock.
constexpr uint32_t KIT_COLOURS[KIT_PARTS] = {0xC01020, 0xC01020, 0xC01020, 0x202020, 0xF0F0F0,
                                             0xE0B090, 0xE0B090, 0xE0B090, 0x1030C0};

class DemoFrame : public EngineHome {
protected:
    void SetUp() override
    {
        EngineHome::SetUp();
        files.AddExtensionPath("engine\\textures\\", "bmp");
        std::string why;
        ASSERT_EQ(WriteDemoModels(root.c_str(), &why), 1) << why;
        ASSERT_EQ(WriteDemoShadowTextures(root.c_str(), &why), 1) << why;
        cpu.hasMMX = 1;
        int error = -1;
        engine = std::make_unique<Engine3D>(&files, &error, &cpu, &settings, &math, 32, FRAME_WIDTH, FRAME_HEIGHT, 0);
        ASSERT_EQ(error, 0);
        camera = engine->CreateCamera(&error, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        engine->SetCameraPosition(camera, -1.75f, 2.2f, 0.0f);
        engine->SetCameraTarget(camera, 0.0f, 1.85f, 0.0f);

        ASSERT_EQ(engine->LoadShadowTextures(), 0);
        ASSERT_EQ(engine->LoadModel(DEMO_PODIUM_MODEL, &podium, 1, 1, 0, nullptr), 0);
        ASSERT_EQ(engine->LoadModel(DEMO_PLAYER_MODEL, &player, 1, 0, 1, nullptr), 0);
        ASSERT_EQ(engine->AppendAnimation(DEMO_TROT_ANIMATION, &player, 1), 0);
        engine->SetAnimationLoop(&player, 1, 0.0f, 1);
        ASSERT_EQ(engine->AppendAnimation(DEMO_STAND_ANIMATION, &player, 1), 0);
        engine->SetAnimationLoop(&player, 2, 0.0f, 1);
        // Each part one colour of its own, without a composed kit.
        for (int k = 0; k < KIT_PARTS; k++) {
            std::string name = "kitpart" + std::to_string(k + 1);
            Put("engine/textures/" + name + ".bmp", EncodeEngineBmp24(8, 8, std::vector<uint32_t>(64, KIT_COLOURS[k])));
            int code = 0;
            engine->kitTextures.slot[k] = engine->LoadTexture(&code, (name + ".bmp").c_str(), nullptr, nullptr, 0, 0, 0, 0, 0, 0);
            ASSERT_EQ(code, 0);
        }
        engine->MeasureTextures();
        engine->SetInstancePosition(&podium, 0, 0.4f, 0.0f, 0.35f);
        engine->SetInstanceRotation(&podium, 0, 0.0f, -0.785f, 0.0f);
        engine->SetInstanceScale(&podium, 0, 1, 1, 1);
        engine->SetInstancePosition(&player, 0, 0.0f, 1.04f, 0.0f);
        engine->SetInstanceScale(&player, 0, 1, 1, 1);
    }
    void TearDown() override
    {
        engine->FreeModel(&podium);
        engine->FreeModel(&player);
        EngineHome::TearDown();
    }

    // The kit preview's frame at t milliseconds and turning angle 0, its blend weight already 1.
    std::vector<uint32_t> Render(int t, int withShadow)
    {
        const float time = float(t) * 0.025f;
        engine->BeginFrame();
        engine->ClearFrame(0);
        engine->SetProjection(3.0f, 3.0f, 1, 1.0f, 5000.0f, FRAME_WIDTH, FRAME_HEIGHT);
        engine->SetInstanceAnimation(&player, 0, time, time, 1.0f, 1, 1);
        engine->SetInstanceRotation(&player, 0, 0.0f, 5.183628f, 0.0f);
        engine->UpdateFrameLights(&podium);
        engine->PrepareModel(camera, &podium, 0);
        engine->DrawModel(camera, &podium, 0, LIGHT_FULL_BRIGHT);
        engine->PrepareModel(camera, &player, 0);
        engine->DrawModel(camera, &player, 0, LIGHT_ZONE_SHADE);
        if (withShadow) engine->DrawModelShadow(camera, &player, 0, LIGHT_ZONE_SHADE);
        engine->EndFrame();
        const uint32_t* frame = engine->GetFrameBuffer();
        return std::vector<uint32_t>(frame, frame + FRAME_WIDTH * FRAME_HEIGHT);
    }

    CpuData cpu{};
    int camera = 0;
    Model3D podium{}, player{};
};

int Brightness(uint32_t p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); }

// A pixel of the player's kit: the part's hue, its channels in the colour's order.
bool KitRed(uint32_t p)
{
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return r > 40 && r > 3 * g && r > 3 * b;
}

TEST_F(DemoFrame, PlayerOnThePodiumWithItsShadow)
{
    const std::vector<uint32_t> lit = Render(1000, 0), shaded = Render(1000, 1);
    std::string out = platform::GetEnv("TWK_FRAME_TGA");
    if (!out.empty()) SaveFramePicture(shaded, FRAME_WIDTH, FRAME_HEIGHT, out);

    int drawn = 0, shirt = 0, darker = 0, brighter = 0;
    for (size_t i = 0; i < lit.size(); i++) {
        drawn += lit[i] != 0;
        shirt += KitRed(lit[i]);
        const int a = Brightness(lit[i]), b = Brightness(shaded[i]);
        darker += b < a;
        brighter += b > a;
    }
    EXPECT_GT(drawn, FRAME_WIDTH * FRAME_HEIGHT / 8);
    EXPECT_GT(shirt, 200);
    // The shadow only darkens, and only where it lies: below the player's feet, on the podium.
    EXPECT_GT(darker, 100);
    EXPECT_EQ(brighter, 0);
    for (size_t i = 0; i < lit.size(); i++) {
        if (Brightness(shaded[i]) < Brightness(lit[i])) {
            ASSERT_GT(int(i) / FRAME_WIDTH, FRAME_HEIGHT / 2) << i;
        }
    }
    for (int i = 0; i < SHADOW_BUFFER_SIDE * SHADOW_BUFFER_SIDE; i++) {
        ASSERT_EQ(engine->silhouetteBuffer[i], 0u) << i;
    }
}

}  // namespace
