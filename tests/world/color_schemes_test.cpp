/*
 * Checks how a colour scheme reaches the shared materials and the scene's fog, and what stays as
 * it was when applying one fails. The fixture builds blank materials, three schemes and a
 * RenderSettings in a bare world. Its tests apply a scheme through the container, the scheme
 * itself or a LevelManager, then compare Current(), read back from the scene, with LookOf(), read
 * from the scheme. Two last tests do without the fixture: one loads a container from JSON to see
 * the fog's defaults, the other runs the whole game.
 */
#include <set>
#include <stdexcept>

#include "core/level_manager.hpp"
#include "platform/content/content.hpp"
#include "platform/scene/log.hpp"
#include "world/theme_editor.hpp"
#include "world_fixture.hpp"

using ls::Color;

namespace {

// Three schemes whose every value differs, so a value taken from the wrong field or the wrong
// scheme shows.
ColorScheme MakeScheme(int i) {
    // k is 0.1, 0.2 or 0.3 and marks the scheme, while the fixed second and third channels mark
    // the field. A colour of {0.3, 0.07, 0.08} can only be the road of scheme 2.
    const float k = 0.1f * float(i + 1);
    ColorScheme s;
    s.SchemeIndex = i;
    s.SurfaceColor = {k, 0.01f, 0.02f};
    s.FootpathColor = {k, 0.03f, 0.04f};
    s.FootpathOutlineColor = {k, 0.05f, 0.06f};
    s.RoadColor = {k, 0.07f, 0.08f};
    s.SkyboxColors = {{k, 0.11f, 0.12f}, 1 + k, {k, 0.13f, 0.14f}, {k, 0.15f, 0.16f}, 2 + k};
    s.FogProperties = {10 + k, 60 + k, {k, 0.17f, 0.18f}};
    return s;
}

// The world owns the assets and the settings object; the pointers kept here are plain views that
// last as long as the world does.
class ColorSchemes : public worldtest::WorldFixture {
protected:
    ColorSchemes() {
        materials = &AddAsset<Materials>("SchemeMaterials");
        // Asset names differ from the field names: BordersMaterial is "Ground" and
        // Foot_outMaterial is "Kerb". Lookups through world->Assets() need the asset name.
        materials->BordersMaterial = &AddAsset<ls::Material>("Ground");
        materials->FootpathColor = &AddAsset<ls::Material>("Footpath");
        materials->PlatformMaterial = &AddAsset<ls::Material>("Road");
        materials->SkyboxMaterial = &AddAsset<ls::Material>("Sky");
        materials->Foot_outMaterial = &AddAsset<ls::Material>("Kerb");
        container = &AddAsset<ColorSchemescontainer>("ColorSchemes");
        container->MaterialsAsset = materials;
        for (int i = 0; i < 3; ++i)
            container->ColorSchemesList.push_back(MakeScheme(i));
        settings = &world->CreateGameObject("RenderSettings").AddComponent<ls::RenderSettings>();
    }

    // What the scene looks like now: the five materials and the fog.
    struct Look {
        Color borders, footpath, platform, kerb, top, horizon, bottom, fog;
        float exponent1, exponent2, fogStart, fogEnd;
        // Floats are compared exactly. That works because applying a scheme copies its values
        // without computing anything from them.
        friend bool operator==(const Look&, const Look&) = default;
    };
    // Dereferences each material, so every reference must be set when this is called.
    Look Current() const {
        const ls::Material& sky = *materials->SkyboxMaterial;
        return {materials->BordersMaterial->GetColor(),
                materials->FootpathColor->GetColor(),
                materials->PlatformMaterial->GetColor(),
                materials->Foot_outMaterial->GetColor(),
                sky.GetColor("_SkyColor1"),
                sky.GetColor("_SkyColor2"),
                sky.GetColor("_SkyColor3"),
                settings->FogColor,
                sky.GetFloat("_SkyExponent1"),
                sky.GetFloat("_SkyExponent2"),
                settings->FogStart,
                settings->FogEnd};
    }
    static Look LookOf(const ColorScheme& s) {
        // The values are matched by position with Look and Current(), so all three must change
        // together. Two neighbours of the same type could be swapped without a compile error. Road
        // goes to platform, and the footpath outline to kerb.
        return {s.SurfaceColor,
                s.FootpathColor,
                s.RoadColor,
                s.FootpathOutlineColor,
                s.SkyboxColors.TopColor,
                s.SkyboxColors.HorizonColor,
                s.SkyboxColors.BottomColor,
                s.FogProperties.FogColor,
                s.SkyboxColors.TopColorStrength,
                s.SkyboxColors.BottomColorStrenght,
                s.FogProperties.FogStartValue,
                s.FogProperties.FogEndValue};
    }

    // Not part of the constructor, so the tests that drive the container alone also show that it
    // needs no LevelManager.
    LevelManager& MakeLevelManager() {
        auto& manager = world->CreateGameObject("LevelManager").AddComponent<LevelManager>();
        manager.ColorSchemesContainer = container;
        return manager;
    }

    Materials* materials = nullptr;
    ColorSchemescontainer* container = nullptr;
    ls::RenderSettings* settings = nullptr;
};

TEST_F(ColorSchemes, SetColorSchemeRecoloursTheSharedMaterialsAndTheFog) {
    container->SetColorScheme(2);
    EXPECT_EQ(container->ColorSchemeIndex, 2);
    const ColorScheme& s = container->ColorSchemesList[2];
    // The borders take the surface colour and the platform the road colour.
    EXPECT_EQ(materials->BordersMaterial->GetColor(), s.SurfaceColor);
    EXPECT_EQ(materials->PlatformMaterial->GetColor(), s.RoadColor);
    EXPECT_EQ(settings->FogColor, s.FogProperties.FogColor);
    EXPECT_FLOAT_EQ(settings->FogStart, s.FogProperties.FogStartValue);
    EXPECT_FLOAT_EQ(settings->FogEnd, s.FogProperties.FogEndValue);
    EXPECT_TRUE(Current() == LookOf(s));

    // The renderer reads the same sky through the render settings' skybox.
    settings->Skybox = materials->SkyboxMaterial;
    EXPECT_EQ(settings->GetSky().horizon, s.SkyboxColors.HorizonColor);
    EXPECT_FLOAT_EQ(settings->GetSky().exponent2, s.SkyboxColors.BottomColorStrenght);

    container->SetColorScheme(0);
    EXPECT_TRUE(Current() == LookOf(container->ColorSchemesList[0]));
}

TEST_F(ColorSchemes, AnIndexOutsideTheListChangesNothing) {
    container->SetColorScheme(1);
    const Look before = Current();
    // The list holds three schemes, so 3 is the first index past its end and -1 the last one
    // before its start.
    for (int index : {-1, 3, 100}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(container->SetColorScheme(index), std::out_of_range);
        EXPECT_EQ(container->ColorSchemeIndex, index); // stored before the list is read
        EXPECT_TRUE(Current() == before);
    }
}

TEST_F(ColorSchemes, AMissingMaterialLeavesTheWholeLookAsItWas) {
    container->SetColorScheme(1);
    const Look before = Current();
    // With the last material gone, a container that recoloured one by one would have changed the
    // others before it threw. The look can only survive if the references are all read before the
    // first write.
    materials->Foot_outMaterial.Reset(); // the last one recoloured
    EXPECT_THROW(container->SetColorScheme(2), ls::MissingReference);
    // Reset only cleared the reference; the asset is still in the world. It has to be put back
    // before Current(), which reads it.
    materials->Foot_outMaterial = world->Assets().Find<ls::Material>("Kerb");
    EXPECT_TRUE(Current() == before);
}

TEST_F(ColorSchemes, OnValidateReappliesTheStoredScheme) {
    container->SetColorScheme(2);
    // Spoils one material and one fog value by hand, leaving ColorSchemeIndex at 2, so only
    // reapplying the stored scheme can bring both back.
    materials->BordersMaterial->SetColor(Color::Black());
    settings->FogEnd = 1;
    container->OnValidate();
    EXPECT_EQ(container->ColorSchemeIndex, 2);
    EXPECT_TRUE(Current() == LookOf(container->ColorSchemesList[2]));
}

TEST_F(ColorSchemes, ApplyThisThemeGoesThroughTheLevelManagersContainer) {
    MakeLevelManager();
    // The scheme is called directly and finds the container through the LevelManager in the scene,
    // so the manager has to exist first. It passes on its own SchemeIndex, which must equal its
    // place in the list.
    container->ColorSchemesList[1].ApplyThisTheme();
    EXPECT_EQ(container->ColorSchemeIndex, 1);
    EXPECT_TRUE(Current() == LookOf(container->ColorSchemesList[1]));
}

TEST_F(ColorSchemes, EveryLevelLoadDrawsFromTheWholeList) {
    LevelManager& manager = MakeLevelManager();
    std::set<int> drawn;
    // With three equally likely schemes, the chance that 200 loads miss a given one is (2/3)^200,
    // about 1 in 10^35, so the check on the set does not fail by bad luck.
    for (int load = 0; load < 200; ++load) {
        manager.OnLevelLoad();
        const int index = container->ColorSchemeIndex;
        ASSERT_TRUE(index >= 0 && index < 3) << index;
        drawn.insert(index);
        ASSERT_TRUE(Current() == LookOf(container->ColorSchemesList[size_t(index)]));
    }
    EXPECT_EQ(drawn.size(), 3u); // the last scheme too: the draw's upper bound is the count

    container->ColorSchemesList.resize(1);
    for (int load = 0; load < 5; ++load) {
        // 7 is no valid index here, so a load that drew nothing and left the old value would be
        // noticed.
        container->ColorSchemeIndex = 7;
        manager.OnLevelLoad();
        EXPECT_EQ(container->ColorSchemeIndex, 0);
    }
}

TEST_F(ColorSchemes, AnEmptyListIsReportedAndTheLookKept) {
    LevelManager& manager = MakeLevelManager();
    container->SetColorScheme(1);
    const Look before = Current();
    container->ColorSchemesList.clear();
    ls::LogCapture log;
    manager.OnLevelLoad();
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "has no schemes"), 1);
    EXPECT_TRUE(Current() == before);
}

TEST(ColorSchemeContent, AFogNeverAuthoredRunsFrom5_2To74_5) {
    RegisterAllTypes();
    ls::ContentLibrary library;
    // Only the index and the road colour are given, so both fog distances must come from the
    // defaults of the type.
    ASSERT_TRUE(library.AddAssets(
        {{"type", "ColorSchemescontainer"},
         {"name", "Schemes"},
         {"fields", {{"ColorSchemesList", {{{"SchemeIndex", 0}, {"RoadColor", "#404040"}}}}}}},
        "world/schemes.json"));
    ls::World world;
    ASSERT_TRUE(library.LoadAssets(world));
    auto* container = world.Assets().Find<ColorSchemescontainer>("Schemes");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->ColorSchemesList.size(), 1u);
    EXPECT_FLOAT_EQ(container->ColorSchemesList[0].FogProperties.FogStartValue, 5.2f);
    EXPECT_FLOAT_EQ(container->ColorSchemesList[0].FogProperties.FogEndValue, 74.5f);
}

// The game's own schemes: each knows its place in the list (ApplyThisTheme relies on it), and
// the level that loads shows the scheme the container says it applied.
TEST(ColorSchemeContent, TheGamesSchemesApplyOnLevelLoad) {
    lstest::GameFixture game;
    game.Frames(2);
    LevelManager* manager = game.world->FindFirstActive<LevelManager>();
    ASSERT_NE(manager, nullptr);
    ColorSchemescontainer* container = manager->ColorSchemesContainer.Get();
    ASSERT_NE(container, nullptr);
    ASSERT_GE(container->ColorSchemesList.size(), 2u);
    // SchemeIndex is written by hand in the content, so moving a scheme within the list without
    // renumbering it fails here.
    for (size_t i = 0; i < container->ColorSchemesList.size(); ++i)
        EXPECT_EQ(container->ColorSchemesList[i].SchemeIndex, int(i));

    const ColorScheme& s = container->ColorSchemesList[size_t(container->ColorSchemeIndex)];
    EXPECT_EQ(container->MaterialsAsset->PlatformMaterial->GetColor(), s.RoadColor);
    ls::RenderSettings* settings = ls::RenderSettings::Find(game.world.get());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->FogColor, s.FogProperties.FogColor);
    // The sky the renderer draws is the sky the schemes recolour.
    EXPECT_EQ(settings->Skybox.Get(), container->MaterialsAsset->SkyboxMaterial.Get());
}

} // namespace
