// End to end: the real program, headless, renders the welcome screen and a moment of running
// to PNGs through EGL, and the pictures look as a player expects: not blank, sky at the top,
// road and bus where the camera must see them, the start button on the welcome screen only.
//
// The colours looked for come from the content itself (the start button's image, the colour
// schemes, the bus material), so the test follows the art and catches the renderer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rgb {
    float R = 0, G = 0, B = 0; // 0..255
};

std::optional<Rgb> ParseHex(const json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string s = value.get<std::string>();
    if (s.size() < 7 || s[0] != '#') return std::nullopt;
    const unsigned long v = std::strtoul(s.substr(1, 6).c_str(), nullptr, 16);
    return Rgb{float((v >> 16) & 0xFF), float((v >> 8) & 0xFF), float(v & 0xFF)};
}

// Colours in content are "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1.
std::optional<Rgb> ParseColor(const json& value) {
    if (auto hex = ParseHex(value)) return hex;
    if (value.is_array() && value.size() >= 3 && value[0].is_number())
        return Rgb{value[0].get<float>() * 255, value[1].get<float>() * 255,
                   value[2].get<float>() * 255};
    if (value.is_object() && value.contains("r"))
        return Rgb{value["r"].get<float>() * 255, value["g"].get<float>() * 255,
                   value["b"].get<float>() * 255};
    return std::nullopt;
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// Every JSON value in every content file, depth first.
template <class Fn> void VisitContent(const fs::path& dir, Fn&& fn) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const json root = ReadJson(entry.path());
        if (root.is_discarded()) continue;
        std::vector<const json*> stack{&root};
        while (!stack.empty()) {
            const json* node = stack.back();
            stack.pop_back();
            fn(*node);
            if (node->is_structured())
                for (const auto& child : *node)
                    stack.push_back(&child);
        }
    }
}

// The colour that covers most of the UI object named `name`: of the Images on it and its
// children, the largest, and of equal ones the last drawn (a button's face over its shade).
std::optional<Rgb> ImageColorOf(const fs::path& content, const std::string& name) {
    std::optional<Rgb> found;
    float foundArea = -1;
    auto consider = [&](const json& object) {
        if (!object.is_object() || !object.contains("components")) return;
        float area = 0;
        std::optional<Rgb> color;
        for (const auto& c : object["components"]) {
            if (c.value("type", "") == "RectTransform" && c.contains("Size") &&
                c["Size"].size() == 2)
                area = c["Size"][0].get<float>() * c["Size"][1].get<float>();
            if (c.value("type", "") == "Image" && c.contains("Color"))
                color = ParseColor(c["Color"]);
        }
        if (color && area >= foundArea) {
            found = color;
            foundArea = area;
        }
    };
    bool seen = false;
    VisitContent(content / "templates", [&](const json& node) {
        if (seen || !node.is_object() || node.value("name", "") != name) return;
        seen = true;
        consider(node);
        if (node.contains("children"))
            for (const auto& child : node["children"])
                consider(child);
    });
    return found;
}

struct Scheme {
    Rgb SkyTop, SkyHorizon, SkyBottom, Road;
};

std::vector<Scheme> ColorSchemes(const fs::path& content) {
    std::vector<Scheme> schemes;
    VisitContent(content, [&](const json& node) {
        if (!node.is_object() || !node.contains("ColorSchemesList")) return;
        for (const auto& s : node["ColorSchemesList"]) {
            const json& sky = s.value("SkyboxColors", json::object());
            auto top = ParseColor(sky.value("TopColor", json()));
            auto horizon = ParseColor(sky.value("HorizonColor", json()));
            auto bottom = ParseColor(sky.value("BottomColor", json()));
            auto road = ParseColor(s.value("RoadColor", json()));
            if (top && horizon && bottom && road)
                schemes.push_back({*top, *horizon, *bottom, *road});
        }
    });
    return schemes;
}

// A material's main colour ("Color") or one of its named colours ("Colors").
std::optional<Rgb> MaterialColor(const fs::path& content, const std::string& name,
                                 const std::string& property = "") {
    std::optional<Rgb> found;
    VisitContent(content / "materials", [&](const json& node) {
        if (found || !node.is_object() || node.value("type", "") != "Material" ||
            node.value("name", "") != name || !node.contains("fields"))
            return;
        const json& fields = node["fields"];
        if (property.empty())
            found = ParseColor(fields.value("Color", json()));
        else
            for (const auto& c : fields.value("Colors", json::array()))
                if (c.value("Name", "") == property) found = ParseColor(c.value("Value", json()));
    });
    return found;
}

// The schemes a level may be shown in; without any, the materials' own colours.
std::vector<Scheme> CandidateLooks(const fs::path& content) {
    std::vector<Scheme> looks = ColorSchemes(content);
    if (!looks.empty()) return looks;
    auto top = MaterialColor(content, "Sky", "_SkyColor1");
    auto horizon = MaterialColor(content, "Sky", "_SkyColor2");
    auto bottom = MaterialColor(content, "Sky", "_SkyColor3");
    auto road = MaterialColor(content, "Road");
    if (top && horizon && bottom && road) looks.push_back({*top, *horizon, *bottom, *road});
    return looks;
}

struct Image {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels; // RGB

    Rgb At(int x, int y) const {
        const uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 3];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
};

Image LoadPng(const fs::path& file) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &image.Width, &image.Height, &channels, 3);
    if (!data) return image;
    image.Pixels.assign(data, data + size_t(image.Width) * size_t(image.Height) * 3);
    stbi_image_free(data);
    return image;
}

float Distance(Rgb a, Rgb b) {
    return std::sqrt((a.R - b.R) * (a.R - b.R) + (a.G - b.G) * (a.G - b.G) +
                     (a.B - b.B) * (a.B - b.B));
}

// Distance from `p` to the segment a..b in RGB: gradients and fog blend along such lines.
float DistanceToBlend(Rgb p, Rgb a, Rgb b) {
    const float dx = b.R - a.R, dy = b.G - a.G, dz = b.B - a.B;
    const float len2 = dx * dx + dy * dy + dz * dz;
    float t = len2 > 0 ? ((p.R - a.R) * dx + (p.G - a.G) * dy + (p.B - a.B) * dz) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return Distance(p, {a.R + t * dx, a.G + t * dy, a.B + t * dz});
}

// A surface of colour `c` under the sun and ambient light, seen through a little fog: some
// brightness of the same colour, between darker (in shade) and brighter (in full sun).
bool LooksLit(Rgb p, Rgb c, float tolerance) {
    const float cc = c.R * c.R + c.G * c.G + c.B * c.B;
    if (cc <= 0) return false;
    const float k = (p.R * c.R + p.G * c.G + p.B * c.B) / cc;
    if (k < 0.5f || k > 1.6f) return false;
    return Distance(p, {c.R * k, c.G * k, c.B * k}) < tolerance;
}

struct Region {
    float X0, Y0, X1, Y1; // fractions of the image
};

// The share of the region's pixels for which `match` holds.
template <class Match> float Share(const Image& image, Region r, Match&& match) {
    int hits = 0, total = 0;
    for (int y = int(r.Y0 * float(image.Height)); y < int(r.Y1 * float(image.Height)); y += 2)
        for (int x = int(r.X0 * float(image.Width)); x < int(r.X1 * float(image.Width)); x += 2) {
            ++total;
            if (match(image.At(x, y))) ++hits;
        }
    return total ? float(hits) / float(total) : 0;
}

// The bounding box of the pixels that match (as fractions), when there are enough of them.
template <class Match>
std::optional<Region> Blob(const Image& image, Match&& match, int minimumPixels) {
    Region box{1, 1, 0, 0};
    int hits = 0;
    for (int y = 0; y < image.Height; y += 2)
        for (int x = 0; x < image.Width; x += 2)
            if (match(image.At(x, y))) {
                ++hits;
                const float fx = float(x) / float(image.Width), fy = float(y) / float(image.Height);
                box = {std::min(box.X0, fx), std::min(box.Y0, fy), std::max(box.X1, fx),
                       std::max(box.Y1, fy)};
            }
    if (hits * 4 < minimumPixels) return std::nullopt;
    return box;
}

// How many clearly different colours a picture has: a blank or single-colour frame has few.
int DistinctColours(const Image& image) {
    std::vector<bool> seen(4096, false);
    int count = 0;
    for (size_t i = 0; i + 2 < image.Pixels.size(); i += 3 * 7) {
        const int key = (image.Pixels[i] >> 4) << 8 | (image.Pixels[i + 1] >> 4) << 4 |
                        (image.Pixels[i + 2] >> 4);
        if (!seen[size_t(key)]) {
            seen[size_t(key)] = true;
            ++count;
        }
    }
    return count;
}

class ScreenshotEndToEnd : public ::testing::Test {
protected:
    // Runs the program on data directory `data` with the common options and `extra`; its
    // output goes to output.txt.
    static int Run(const std::string& data, const std::string& extra) {
        const fs::path& dir = *s_dir;
        std::ostringstream command;
        // Under the sanitizer build Mesa's driver reports false leaks at exit; this test is
        // about the pictures, the program's leaks are its unit tests' business.
        command << "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" '"
                << LASTSEAT_BINARY << "' --headless"
                << " --content '" << LASTSEAT_CONTENT_DIR << "'"
                << " --data-dir '" << (dir / data).string() << "'"
                << " --input '" << (dir / "input.txt").string() << "' " << extra << " >> '"
                << (dir / "output.txt").string() << "' 2>&1";
        return std::system(command.str().c_str());
    }

    static void SetUpTestSuite() {
        s_dir = new fs::path(fs::temp_directory_path() /
                             ("lastseat-shots-" + std::to_string(::getpid())));
        const fs::path& dir = *s_dir;
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            std::ofstream script(dir / "input.txt");
            script << "# start the level, then hold to run\n"
                      "0.5 tap startbutton\n"
                      "1.0 hold touchfield\n";
        }
        // A first run finds when the player reaches the bus: the level is won 1.8 s after.
        fs::create_directories(dir / "first");
        s_exitCode = Run("first", "--seconds 60 --trace '" + (dir / "trace.jsonl").string() + "'");
        if (s_exitCode != 0) return;
        std::ifstream trace(dir / "trace.jsonl");
        for (std::string line; std::getline(trace, line);) {
            const json entry = json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("name", "") == "OnLevelCompleted") {
                s_arrival = entry.value("t", 0.0) - 1.8;
                break;
            }
        }
        // Fresh data again, so the second run plays the same first level.
        fs::create_directories(dir / "data");
        std::ostringstream shots;
        shots << "--seconds " << std::max(4.2, s_arrival) << " --screenshot '"
              << (dir / "welcome.png").string() << "@0.4' --screenshot '"
              << (dir / "running.png").string() << "@4.0'";
        if (s_arrival > 1)
            shots << " --screenshot '" << (dir / "arrival.png").string() << "@" << s_arrival - 0.4
                  << "'";
        s_exitCode = Run("data", shots.str());
    }
    static void TearDownTestSuite() {
        // Kept when something failed, to look at the pictures.
        const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (s_dir && suite && suite->Passed()) fs::remove_all(*s_dir);
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string Output() {
        std::ifstream in(*s_dir / "output.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetUp() override {
        ASSERT_EQ(s_exitCode, 0) << "lastseat failed:\n" << Output();
        welcome = LoadPng(*s_dir / "welcome.png");
        running = LoadPng(*s_dir / "running.png");
        ASSERT_EQ(welcome.Width, 720) << Output();
        ASSERT_EQ(welcome.Height, 1280);
        ASSERT_EQ(running.Width, 720) << Output();
    }
    Image Arrival() const {
        EXPECT_GT(s_arrival, 0) << "holding to run never reached the bus:\n" << Output();
        return LoadPng(*s_dir / "arrival.png");
    }

    static inline fs::path* s_dir = nullptr;
    static inline int s_exitCode = -1;
    static inline double s_arrival = -1; // when the player reached the bus, -1 if never
    const fs::path content = LASTSEAT_CONTENT_DIR;
    Image welcome, running;
};

TEST_F(ScreenshotEndToEnd, PicturesAreNotBlank) {
    EXPECT_GT(DistinctColours(welcome), 40);
    EXPECT_GT(DistinctColours(running), 40);
}

TEST_F(ScreenshotEndToEnd, SkyAtTheTopAndRoadBelowInTheLevelsColours) {
    const std::vector<Scheme> schemes = CandidateLooks(content);
    ASSERT_FALSE(schemes.empty()) << "no colour schemes or sky and road materials in " << content;
    // Whichever scheme the level drew, the sky and the road must both be in it.
    bool matched = false;
    std::ostringstream tried;
    for (const Scheme& s : schemes) {
        auto sky = [&](Rgb p) {
            return DistanceToBlend(p, s.SkyTop, s.SkyHorizon) < 14 ||
                   DistanceToBlend(p, s.SkyHorizon, s.SkyBottom) < 14;
        };
        auto road = [&](Rgb p) { return LooksLit(p, s.Road, 18); };
        // Below the HUD's top band; fogged far things melt into the horizon colour too.
        const float skyWelcome = Share(welcome, {0.0f, 0.15f, 1.0f, 0.4f}, sky);
        const float skyRunning = Share(running, {0.0f, 0.15f, 1.0f, 0.4f}, sky);
        const float roadRunning = Share(running, {0.0f, 0.25f, 1.0f, 1.0f}, road);
        tried << "sky " << skyWelcome << "/" << skyRunning << " road " << roadRunning << "; ";
        if (skyWelcome > 0.08f && skyRunning > 0.08f && roadRunning > 0.03f) matched = true;
    }
    EXPECT_TRUE(matched) << "shares per scheme: " << tried.str();
}

TEST_F(ScreenshotEndToEnd, BusIsInSightOfTheCamera) {
    const auto bus = MaterialColor(content, "BusYellow");
    ASSERT_TRUE(bus) << "no BusYellow material";
    const Image arrival = Arrival();
    ASSERT_EQ(arrival.Width, 720);
    // Just before the player boards, the bus fills a good part of the picture; the HUD's top
    // band (the gold coin) is left out.
    auto yellow = [&](Rgb p) { return LooksLit(p, *bus, 40); };
    EXPECT_GT(Share(arrival, {0.0f, 0.15f, 1.0f, 1.0f}, yellow), 0.03f);
}

TEST_F(ScreenshotEndToEnd, StartButtonOnTheWelcomeScreenOnly) {
    const auto green = ImageColorOf(content, "startbutton");
    ASSERT_TRUE(green) << "no Image colour on \"startbutton\" in the HUD";
    auto isButton = [&](Rgb p) { return Distance(p, *green) < 20; };
    const auto place = Blob(welcome, isButton, 2000);
    ASSERT_TRUE(place) << "no start button on the welcome screen";
    // A large button in the lower part of the screen, across the middle.
    EXPECT_GT((place->Y0 + place->Y1) / 2, 0.5f);
    EXPECT_LT(place->X0, 0.5f);
    EXPECT_GT(place->X1, 0.5f);
    // Gone once running: hardly a pixel of it where it was.
    EXPECT_LT(Share(running, *place, isButton), 0.05f);
}

} // namespace
