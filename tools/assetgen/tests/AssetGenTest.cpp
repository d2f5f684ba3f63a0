// Checks the generated assets against what the game loads: every resource path, the picture
// sizes, the board grid, and the sound clips' format, lengths and loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BoardGrid.h"
#include "Catalogue.h"
#include "Draw.h"
#include "Ogg.h"
#include "Wav.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Cairo and fontconfig keep process-wide font caches; freeing them keeps leak checks clean.
class LibraryCaches : public ::testing::Environment {
 public:
  void TearDown() override { ReleaseLibraryCaches(); }
};
const ::testing::Environment* const kCaches =
    ::testing::AddGlobalTestEnvironment(new LibraryCaches);

// The button glyphs that panels tint, by name.
const std::vector<const char*>& WhiteIconNames() {
  static const std::vector<const char*> names = {"gear",  "globe", "trophy", "bag",   "share",
                                                 "star",  "back",  "info",   "stats", "play",
                                                 "close", "video", "lock",   "check"};
  return names;
}

// The game's 36 language codes, in language order, with the country each flag must show.
struct FlagCase {
  const char* code;
  const char* country;
};
const std::vector<FlagCase>& FlagCases() {
  static const std::vector<FlagCase> cases = {
      {"us", "United States"}, {"uk", "United Kingdom"}, {"bd", "Bangladesh"},
      {"br", "Brazil"},        {"cn", "China"},          {"cz", "Czechia"},
      {"de", "Germany"},       {"dk", "Denmark"},        {"es", "Spain"},
      {"fi", "Finland"},       {"fr", "France"},         {"gr", "Greece"},
      {"hi", "India"},         {"hk", "Hong Kong"},      {"id", "Indonesia"},
      {"il", "Israel"},        {"it", "Italy"},          {"jp", "Japan"},
      {"jw", "Indonesia"},     {"kr", "South Korea"},    {"mx", "Mexico"},
      {"my", "Malaysia"},      {"nl", "Netherlands"},    {"no", "Norway"},
      {"ph", "Philippines"},   {"pl", "Poland"},         {"pt", "Portugal"},
      {"rs", "Serbia"},        {"ru", "Russia"},         {"sa", "Saudi Arabia"},
      {"se", "Sweden"},        {"th", "Thailand"},       {"tr", "Turkey"},
      {"ua", "Ukraine"},       {"ur", "Pakistan"},       {"vn", "Vietnam"}};
  return cases;
}

// Every path the game asks for, written out from the asset list rather than from the generator.
std::set<std::string> ContractPaths() {
  std::set<std::string> p;
  auto n = [](int i) { return std::to_string(i); };
  for (int m = 1; m <= 10; ++m) {
    for (int k = 1; k <= 11; ++k) p.insert("Dices/diceModel" + n(m) + "/dice/" + n(k));
    for (int k = 1; k <= 6; ++k) p.insert("Dices/diceModel" + n(m) + "/diceResult/" + n(k));
    p.insert("BallThumbs/" + n(m));
  }
  for (int d = 1; d <= 20; ++d) {
    for (int seat = 1; seat <= 4; ++seat) p.insert("Pins/model" + n(d) + "/" + n(seat));
    p.insert("PinThumbs/" + n(d));
    p.insert("Avatars/" + n(d));
  }
  for (int t = 1; t <= 30; ++t) {
    p.insert("Tables/" + n(t));
    p.insert("SmallTables/" + n(t) + "s");
    p.insert("LaneThumbs/" + n(t));
  }
  for (int c = 1; c <= 18; ++c) {
    p.insert("Clubs/" + n(c));
    p.insert("ClubThumbs/" + n(c));
  }
  for (int s = 1; s <= 4; ++s) {
    p.insert("Sprites/AvatarFrames/" + n(s));
    p.insert("Sprites/Places/" + n(s));
    p.insert("Sprites/Shapes/" + n(s));
  }
  for (int k = 1; k <= 9; ++k) p.insert("Sprites/Lightning/" + n(k));
  for (int k = 1; k <= 8; ++k) {
    p.insert("Sprites/Fireworks/" + n(k));
    p.insert("Sprites/Icons/" + n(k));
  }
  for (const char* s :
       {"defaultAvatar", "soundOn",  "soundOff",  "flash",     "diceGlow",   "home",
        "crown",         "trophy",   "coin",      "selector",  "pinEffect",  "button",
        "panel",         "toggleOn", "toggleOff", "arrowLeft", "arrowRight", "back",
        "check",         "logo",     "icon",      "mascot",    "pupil"}) {
    p.insert(std::string("Sprites/") + s);
  }
  for (const char* s : {"sliderTrack", "sliderFill", "sliderHandle", "switchOn", "switchOff",
                        "dialog", "turnMarker", "menuBackground"}) {
    p.insert(std::string("Sprites/") + s);
  }
  for (const char* s : WhiteIconNames()) p.insert(std::string("Sprites/Icons/") + s);
  for (const char* s : {"six", "eat", "eaten", "win", "lose"}) {
    p.insert(std::string("Sprites/Stats/") + s);
  }
  for (const FlagCase& f : FlagCases()) p.insert(std::string("Sprites/Flags/") + f.code);
  for (const char* s :
       {"boardHit", "diceRolling", "pinAtFinish", "gameFinished", "pinAtStart", "pinEat",
        "playerFinished", "purchaseCoins", "rollSix", "avatarSelected", "noMove", "music"}) {
    p.insert(std::string("Sounds/") + s);
  }
  return p;
}

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("assetgen-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Str() const { return path_.string(); }

 private:
  fs::path path_;
};

std::vector<Job> Only(const std::vector<std::string>& families) {
  std::vector<Job> jobs = Catalogue();
  std::erase_if(jobs, [&](const Job& j) {
    return std::find(families.begin(), families.end(), j.family) == families.end();
  });
  return jobs;
}

unsigned Threads() {
  return std::max(2u, std::thread::hardware_concurrency());
}

struct Pixel {
  double r, g, b, a;
};

Pixel At(const Canvas& c, double fx, double fy) {
  cairo_surface_flush(c.Surface());
  int x = std::clamp(static_cast<int>(fx * c.Width()), 0, c.Width() - 1);
  int y = std::clamp(static_cast<int>(fy * c.Height()), 0, c.Height() - 1);
  const uint8_t* row =
      cairo_image_surface_get_data(c.Surface()) + y * cairo_image_surface_get_stride(c.Surface());
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  double a = (p >> 24) / 255.0;
  auto ch = [&](int shift) { return a > 0 ? ((p >> shift) & 0xFF) / 255.0 / a : 0.0; };
  return {ch(16), ch(8), ch(0), a};
}

// The mean colour of the 5 x 5 pixels round a point: paletted pictures are dithered, so a
// single pixel may stray from the colour drawn there.
Pixel Around(const Canvas& c, double fx, double fy) {
  Pixel sum{0, 0, 0, 0};
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      Pixel p = At(c, fx + double(dx) / c.Width(), fy + double(dy) / c.Height());
      sum = {sum.r + p.r / 25, sum.g + p.g / 25, sum.b + p.b / 25, sum.a + p.a / 25};
    }
  }
  return sum;
}

// The seat whose hue the pixel has (1 blue, 2 red, 3 green, 4 yellow), 0 for a grey pixel.
int SeatOfPixel(Pixel p, double minSaturation = 0.12) {
  double hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
  if (hi <= 0 || (hi - lo) / hi < minSaturation) return 0;
  double d = hi - lo, h;
  if (hi == p.r) {
    h = std::fmod((p.g - p.b) / d + 6, 6.0);
  } else if (hi == p.g) {
    h = (p.b - p.r) / d + 2;
  } else {
    h = (p.r - p.g) / d + 4;
  }
  h *= 60;
  const double hues[4] = {215, 2, 135, 46};
  int best = 0;
  double bestD = 1e9;
  for (int s = 0; s < 4; ++s) {
    double dh = std::abs(h - hues[s]);
    dh = std::min(dh, 360 - dh);
    if (dh < bestD) {
      bestD = dh;
      best = s + 1;
    }
  }
  return best;
}

bool HasOpaquePixels(const Canvas& c) {
  cairo_surface_flush(c.Surface());
  for (int y = 0; y < c.Height(); y += 3) {
    const uint8_t* row =
        cairo_image_surface_get_data(c.Surface()) + y * cairo_image_surface_get_stride(c.Surface());
    for (int x = 0; x < c.Width(); x += 3) {
      if ((reinterpret_cast<const uint32_t*>(row)[x] >> 24) > 200) return true;
    }
  }
  return false;
}

TEST(Catalogue, ListsExactlyTheGamesResourcePaths) {
  std::multiset<std::string> listed;
  for (const Job& j : Catalogue()) listed.insert(j.outputs.begin(), j.outputs.end());
  std::set<std::string> unique(listed.begin(), listed.end());
  EXPECT_EQ(unique.size(), listed.size()) << "a path is written by two jobs";
  std::set<std::string> contract = ContractPaths();
  for (const std::string& p : contract) EXPECT_TRUE(unique.count(p)) << "missing " << p;
  for (const std::string& p : unique) EXPECT_TRUE(contract.count(p)) << "unexpected " << p;
}

struct SizeRule {
  std::string prefix;
  int w, h;
};

TEST(GeneratedSprites, EveryPathIsADrawnPngOfItsSize) {
  TempDir dir;
  std::vector<Job> jobs = Catalogue();
  Generate(jobs, dir.Str(), Threads());
  std::vector<SizeRule> sizes = {{"Sprites/Stats/", 192, 192},
                                 {"Sprites/sliderTrack", 128, 56},
                                 {"Sprites/sliderFill", 128, 56},
                                 {"Sprites/sliderHandle", 128, 128},
                                 {"Sprites/switch", 224, 126},
                                 {"Sprites/dialog", 256, 256},
                                 {"Sprites/turnMarker", 256, 256},
                                 {"Sprites/menuBackground", 1080, 1920},
                                 {"Dices/", 128, 128},
                                 {"Pins/", 96, 96},
                                 {"Tables/", 880, 880},
                                 {"SmallTables/", 112, 112},
                                 {"BallThumbs/", 160, 160},
                                 {"PinThumbs/", 160, 160},
                                 {"LaneThumbs/", 200, 200},
                                 {"ClubThumbs/", 144, 232},
                                 {"Clubs/", 960, 1600},
                                 {"Avatars/", 256, 256},
                                 {"Sprites/AvatarFrames/", 256, 256},
                                 {"Sprites/defaultAvatar", 256, 256},
                                 {"Sprites/Flags/", 160, 120},
                                 {"Sprites/icon", 256, 256},
                                 {"Sprites/toggle", 128, 72}};
  for (const char* name : WhiteIconNames()) {
    sizes.push_back({std::string("Sprites/Icons/") + name, 192, 192});
  }
  Output out(dir.Str());
  size_t checked = 0;
  for (const Job& j : jobs) {
    for (const std::string& p : j.outputs) {
      if (j.sound) {
        EXPECT_TRUE(fs::exists(out.SoundFile(p))) << p;
        continue;
      }
      Canvas c = LoadPng(out.PngFile(p));
      ASSERT_GT(c.Width(), 0) << p << " is not a readable PNG";
      EXPECT_EQ(cairo_image_surface_get_format(c.Surface()), CAIRO_FORMAT_ARGB32) << p;
      auto rule = std::find_if(sizes.begin(), sizes.end(),
                               [&](const SizeRule& r) { return p.rfind(r.prefix, 0) == 0; });
      if (rule != sizes.end()) {
        EXPECT_EQ(c.Width(), rule->w) << p;
        EXPECT_EQ(c.Height(), rule->h) << p;
      } else {
        EXPECT_GE(std::min(c.Width(), c.Height()), 96) << p << " is below twice the reference size";
      }
      // Late lightning and firework frames fade out by design; everything else is solid art.
      bool fading = p.rfind("Sprites/Fireworks/", 0) == 0 ||
                    p.rfind("Sprites/Lightning/", 0) == 0 || p == "Sprites/diceGlow";
      if (!fading) {
        EXPECT_TRUE(HasOpaquePixels(c)) << p << " is empty";
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked + 12, ContractPaths().size());
}

TEST(BoardGrid, SeatMarksSitOnTheirCells) {
  TempDir dir;
  Generate(Only({"Tables"}), dir.Str(), Threads());
  Output out(dir.Str());
  auto centre = [](Cell k, double dx, double dy) {
    return std::pair<double, double>{(k.c + 0.5 + dx) / kGridCells, (k.r + 0.5 + dy) / kGridCells};
  };
  for (int design = 1; design <= 30; ++design) {
    SCOPED_TRACE("Tables/" + std::to_string(design));
    Canvas board = LoadPng(out.PngFile("Tables/" + std::to_string(design)));
    ASSERT_EQ(board.Width(), board.Height());
    ASSERT_GE(board.Width(), 880);
    for (int seat = 1; seat <= 4; ++seat) {
      for (int k = 0; k < 4; ++k) {
        // Beside the white dot in the middle of each finish field.
        auto [fx, fy] = centre(FinishCell(seat, k), 0.24, 0.0);
        EXPECT_EQ(SeatOfPixel(Around(board, fx, fy)), seat)
            << "finish field " << k << " of seat " << seat;
        auto [yx, yy] = centre(YardCell(seat, k), 0.0, 0.0);
        // The palest yards lose a little saturation to the palette's dithering, never their hue.
        Pixel yard = Around(board, yx, yy);
        EXPECT_EQ(SeatOfPixel(yard, 0.1), seat) << "yard cell " << k << " of seat " << seat;
      }
      // Across the travel direction, clear of the white arrow on the start field.
      Cell start = StartCell(seat), next = TrackCell((seat - 1) * 10 + 1);
      double ax = next.r - start.r, ay = -(next.c - start.c);
      auto [sx, sy] = centre(start, ax * 0.3, ay * 0.3);
      EXPECT_EQ(SeatOfPixel(Around(board, sx, sy)), seat) << "start field of seat " << seat;
      // The centre piece points each seat's colour at its finish lane.
      Cell lane = FinishCell(seat, 3);
      auto [cx, cy] = centre(kCentreCell, (lane.c - 5) * 0.36, (lane.r - 5) * 0.36);
      EXPECT_EQ(SeatOfPixel(Around(board, cx, cy)), seat) << "centre piece towards seat " << seat;
    }
    // Every plain track field is the same drawn field, so they all match at the same spot.
    auto [fx0, fy0] = centre(TrackCell(1), 0.2, -0.1);
    Pixel first = Around(board, fx0, fy0);
    for (int i = 2; i < 40; ++i) {
      if (i % 10 == 0) continue;
      auto [tx, ty] = centre(TrackCell(i), 0.2, -0.1);
      Pixel p = Around(board, tx, ty);
      EXPECT_GT(p.a, 0.99) << "track field " << i;
      EXPECT_NEAR(p.r, first.r, 0.04) << "track field " << i;
      EXPECT_NEAR(p.g, first.g, 0.04) << "track field " << i;
      EXPECT_NEAR(p.b, first.b, 0.04) << "track field " << i;
    }
  }
}

struct ClipRule {
  const char* name;
  double minSeconds, maxSeconds;
  size_t samples;  // as long as the clip has always been: timed steps wait on it
};

TEST(SoundClips, AreAudibleMonoClipsOfTheRightLength) {
  TempDir dir;
  Generate(Only({"Sounds"}), dir.Str(), Threads());
  Output out(dir.Str());
  const ClipRule rules[] = {
      {"boardHit", 0.05, 0.4, 7056},       {"diceRolling", 0.45, 0.65, 24255},
      {"pinAtFinish", 0.2, 1.5, 39690},    {"gameFinished", 1.6, 2.6, 97020},
      {"pinAtStart", 0.1, 1.0, 17640},     {"pinEat", 0.1, 1.0, 22050},
      {"playerFinished", 0.3, 1.8, 52920}, {"purchaseCoins", 0.2, 1.2, 33075},
      {"rollSix", 0.2, 1.2, 37485},        {"avatarSelected", 0.05, 0.5, 7938},
      {"noMove", 0.2, 1.0, 26460},         {"music", 30.0, 60.0, 1764000}};
  engine::Resources::SetRoots({dir.Str()});
  for (const ClipRule& r : rules) {
    SCOPED_TRACE(r.name);
    std::string path = std::string("Sounds/") + r.name;
    WavInfo w = ReadOgg(out.SoundFile(path));
    ASSERT_TRUE(w.valid);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 44100);
    EXPECT_EQ(w.samples.size(), r.samples);
    // The game reads the same length from the pages alone, to the float it had from the WAV.
    auto clip = engine::Resources::LoadAudio(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->file.extension(), ".ogg");
    EXPECT_EQ(clip->length, static_cast<float>(2.0 * r.samples / (2 * 44100)));
    double seconds = w.samples.size() / 44100.0;
    EXPECT_GE(seconds, r.minSeconds);
    EXPECT_LE(seconds, r.maxSeconds);
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 * 0.3) << "too quiet";
    EXPECT_LT(peak, 32767 * 0.98) << "clipped";
  }
  engine::Resources::SetRoots({});
}

TEST(SoundClips, MusicLoopsWithoutAJump) {
  TempDir dir;
  Generate(Only({"Sounds"}), dir.Str(), Threads());
  WavInfo w = ReadOgg(Output(dir.Str()).SoundFile("Sounds/music"));
  ASSERT_TRUE(w.valid);
  ASSERT_GT(w.samples.size(), 1000u);
  std::vector<double> steps;
  for (size_t i = 1; i < w.samples.size(); ++i)
    steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  double typical = steps[steps.size() * 99 / 100];
  double seam = std::abs(w.samples.front() - w.samples.back());
  EXPECT_LE(seam, typical) << "the loop point jumps";
  // The start is not faded in: a loop that begins from silence would pulse at every repeat.
  double startEnergy = 0;
  for (size_t i = 0; i < 4410; ++i) startEnergy += std::abs(w.samples[i]);
  EXPECT_GT(startEnergy / 4410, 100.0);
}

TEST(Writers, WavRoundTripsAndClampsOutOfRangeSamples) {
  TempDir dir;
  std::string file = dir.Str() + "/a/b/clip.wav";
  WriteWav(file, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f});
  WavInfo w = ReadWav(file);
  ASSERT_TRUE(w.valid);
  EXPECT_EQ(fs::file_size(file), 44u + 7 * 2);
  std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32767};
  EXPECT_EQ(w.samples, expected);
}

std::vector<float> Tone(size_t n) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = 0.6f * static_cast<float>(std::sin(i * 0.0628));
  return v;
}

std::vector<char> Bytes(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& file, const std::vector<char>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lengths on and around the encoder's block and page edges.
TEST(OggClips, TheGameReadsTheExactSampleCountFromThePages) {
  for (size_t n : {size_t{1}, size_t{255}, size_t{4096}, size_t{4097}, size_t{7056}, size_t{44100},
                   size_t{100003}}) {
    SCOPED_TRACE(n);
    TempDir dir;
    WriteOgg(dir.Str() + "/Sounds/tone.ogg", Tone(n));
    WavInfo decoded = ReadOgg(dir.Str() + "/Sounds/tone.ogg");
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.samples.size(), n);
    engine::Resources::SetRoots({dir.Str()});
    auto clip = engine::Resources::LoadAudio("Sounds/tone");
    engine::Resources::SetRoots({});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->length, static_cast<float>(n / 44100.0));
  }
}

TEST(OggClips, AWavIsTheFallbackAndAnOggWinsOverIt) {
  TempDir dir;
  WriteWav(dir.Str() + "/Sounds/old.wav", Tone(22050));
  WriteWav(dir.Str() + "/Sounds/both.wav", Tone(22050));
  WriteOgg(dir.Str() + "/Sounds/both.ogg", Tone(11025));
  engine::Resources::SetRoots({dir.Str()});
  auto old = engine::Resources::LoadAudio("Sounds/old");
  auto both = engine::Resources::LoadAudio("Sounds/both");
  engine::Resources::SetRoots({});
  ASSERT_TRUE(old);
  EXPECT_EQ(old->length, 0.5f);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->file.extension(), ".ogg");
  EXPECT_EQ(both->length, 0.25f);
}

// A cut or damaged clip must not crash the game nor give it a wrong length to wait on: it is
// left out, with one error line naming the file however often it is asked for.
TEST(OggClips, ACutOrDamagedFileIsRefusedWithOneErrorLine) {
  TempDir source;
  WriteOgg(source.Str() + "/good.ogg", Tone(30000));
  const std::vector<char> good = Bytes(source.Str() + "/good.ogg");
  ASSERT_GT(good.size(), 200u);
  const std::string magic = "OggS";
  size_t lastPage = std::string(good.begin(), good.end()).rfind(magic);
  ASSERT_GT(lastPage, 0u);
  auto cut = [&](size_t n) { return std::vector<char>(good.begin(), good.begin() + n); };
  auto flipped = [&](size_t at) {
    std::vector<char> b = good;
    b[at] = static_cast<char>(b[at] ^ 0x10);
    return b;
  };
  std::vector<char> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  std::vector<char> trailing = good;
  trailing.insert(trailing.end(), {'O', 'g', 'g'});
  struct Case {
    const char* what;
    std::vector<char> bytes;
  } cases[] = {{"empty", {}},
               {"cut inside the first page's header", cut(20)},
               {"cut inside the first page", cut(40)},
               {"cut in the middle", cut(good.size() / 2)},
               {"cut before the last page", cut(lastPage)},
               {"cut one byte short", cut(good.size() - 1)},
               {"a byte of the identification header changed", flipped(30)},
               {"a byte of the audio changed", flipped(good.size() * 2 / 3)},
               {"a byte of the last page's position changed", flipped(lastPage + 6)},
               {"bytes after the last page", trailing},
               {"a WAV header in an .ogg", riff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path file = fs::path(dir.Str()) / "Sounds" / "clip.ogg";
    Put(file, c.bytes);
    engine::Resources::SetRoots({dir.Str()});
    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources::LoadAudio("Sounds/clip"));
    EXPECT_FALSE(engine::Resources::LoadAudio("Sounds/clip"));
    engine::Resources::SetRoots({});
    std::vector<std::string> errors;
    for (const auto& line : log.All()) {
      if (line.level == engine::Log::Level::Error) errors.push_back(line.text);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  }
  // The untouched file loads, so the cases above fail for their damage alone.
  TempDir dir;
  Put(fs::path(dir.Str()) / "Sounds" / "clip.ogg", good);
  engine::Resources::SetRoots({dir.Str()});
  EXPECT_TRUE(engine::Resources::LoadAudio("Sounds/clip"));
  engine::Resources::SetRoots({});
}

// The size of what the build draws and synthesizes (the bundled fonts are copied, not made).
TEST(BuiltAssets, TakeLessThanFifteenMegabytes) {
  Output out(ASSETGEN_BUILT_ASSETS);
  uintmax_t total = 0;
  for (const Job& j : Catalogue()) {
    for (const std::string& p : j.outputs) {
      std::string file = j.sound ? out.SoundFile(p) : out.PngFile(p);
      std::error_code ec;
      uintmax_t size = fs::file_size(file, ec);
      ASSERT_FALSE(ec) << file << " was not built";
      total += size;
    }
  }
  EXPECT_LT(total, 15u * 1000 * 1000) << total << " bytes";
}

TEST(Writers, PngKeepsColoursOfTranslucentPixels) {
  TempDir dir;
  Canvas c(4, 2);
  const Rgb colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 0.5}, {0.2, 0.4, 0.8, 0.25}, {1, 1, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(c.Cr(), i, 0, 1, 2);
    cairo_set_operator(c.Cr(), CAIRO_OPERATOR_SOURCE);
    SetColor(c.Cr(), colours[i]);
    cairo_fill(c.Cr());
  }
  // RGBA, and paletted with the alpha of each entry; the game reads either's size.
  const std::optional<float> palettes[] = {std::nullopt, 0.0f, 1.0f};
  for (std::optional<float> dithering : palettes) {
    SCOPED_TRACE(dithering ? "paletted" : "RGBA");
    std::string file = dir.Str() + "/deep/folder/p.png";
    SavePng(c, file, dithering);
    EXPECT_EQ(Bytes(file).at(25), dithering ? 3 : 6) << "PNG colour type";
    Canvas back = LoadPng(file);
    ASSERT_EQ(back.Width(), 4);
    ASSERT_EQ(back.Height(), 2);
    for (int i = 0; i < 3; ++i) {
      Pixel p = At(back, (i + 0.5) / 4, 0.75);
      EXPECT_NEAR(p.a, colours[i].a, 0.01) << i;
      EXPECT_NEAR(p.r, colours[i].r, 0.03) << i;
      EXPECT_NEAR(p.g, colours[i].g, 0.03) << i;
      EXPECT_NEAR(p.b, colours[i].b, 0.03) << i;
    }
    EXPECT_EQ(At(back, 3.5 / 4, 0.25).a, 0.0);
    engine::Resources::SetRoots({dir.Str()});
    auto sprite = engine::Resources::LoadSprite("deep/folder/p");
    engine::Resources::SetRoots({});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 4);
    EXPECT_EQ(sprite->height, 2);
  }
}

TEST(ContactSheet, ShowsEveryFamilyItIsGiven) {
  TempDir dir;
  std::vector<Job> icons = Only({"Icons"});
  std::vector<Job> both = Only({"Icons", "Sounds"});
  Generate(both, dir.Str(), Threads());
  WriteContactSheet(icons, dir.Str(), dir.Str() + "/one.png");
  WriteContactSheet(both, dir.Str(), dir.Str() + "/two.png");
  Canvas one = LoadPng(dir.Str() + "/one.png"), two = LoadPng(dir.Str() + "/two.png");
  ASSERT_GT(one.Width(), 1000);
  EXPECT_EQ(one.Width(), two.Width());
  EXPECT_GT(two.Height(), one.Height()) << "the sound row is missing";
}

// Straight (not premultiplied) RGBA of a pixel by its coordinates.
Pixel PixelAt(const Canvas& c, int x, int y) {
  return At(c, (x + 0.5) / c.Width(), (y + 0.5) / c.Height());
}

bool Near(Pixel a, Pixel b, double tolerance) {
  // Colour only matters where something is drawn.
  if (a.a < 0.02 && b.a < 0.02) return true;
  return std::abs(a.a - b.a) <= tolerance && std::abs(a.r * a.a - b.r * b.a) <= tolerance &&
         std::abs(a.g * a.a - b.g * b.a) <= tolerance &&
         std::abs(a.b * a.a - b.b * b.a) <= tolerance;
}

TEST(GeneratedSprites, TintableArtIsWhiteAndClearOfTheEdges) {
  TempDir dir;
  Generate(Only({"Button icons", "Widgets"}), dir.Str(), Threads());
  Output out(dir.Str());
  std::vector<std::string> paths = {"Sprites/turnMarker"};
  for (const char* name : WhiteIconNames()) paths.push_back(std::string("Sprites/Icons/") + name);
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    Canvas c = LoadPng(out.PngFile(p));
    ASSERT_GT(c.Width(), 0);
    int drawn = 0, coloured = 0, onEdge = 0;
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        Pixel px = PixelAt(c, x, y);
        if (px.a < 0.1) continue;
        ++drawn;
        if (std::min({px.r, px.g, px.b}) < 0.97) ++coloured;
        if (x < 2 || y < 2 || x >= c.Width() - 2 || y >= c.Height() - 2) ++onEdge;
      }
    }
    // A tint multiplies the sprite, so anything but white would show through as a stain.
    EXPECT_EQ(coloured, 0);
    // A glyph that reaches the border has been cut off.
    EXPECT_EQ(onEdge, 0);
    double cover = static_cast<double>(drawn) / (c.Width() * c.Height());
    EXPECT_GT(cover, 0.1) << "too thin to read on a button";
    EXPECT_LT(cover, 0.8) << "a blob, not a glyph";
  }
}

struct Slice {
  std::string path;
  int left, bottom, right, top;
  bool stretchesDown;  // whether the middle rows are flat as well
};

// Stretching a sliced sprite repeats its middle columns (and rows); any change along them
// would show as a smear or a seam.
TEST(GeneratedSprites, SlicedSpritesStretchWithoutSeams) {
  TempDir dir;
  Generate(Only({"Widgets", "Interface"}), dir.Str(), Threads());
  Output out(dir.Str());
  const Slice slices[] = {{"Sprites/sliderTrack", 32, 26, 32, 26, false},
                          {"Sprites/sliderFill", 32, 26, 32, 26, false},
                          {"Sprites/dialog", 72, 72, 72, 72, true},
                          {"Sprites/button", 48, 52, 48, 52, false},
                          {"Sprites/panel", 64, 64, 64, 64, false}};
  for (const Slice& s : slices) {
    SCOPED_TRACE(s.path);
    Canvas c = LoadPng(out.PngFile(s.path));
    ASSERT_GT(c.Width(), 0);
    ASSERT_LT(s.left + s.right, c.Width());
    ASSERT_LT(s.top + s.bottom, c.Height());
    int seams = 0;
    for (int y = 0; y < c.Height(); ++y) {
      Pixel first = PixelAt(c, s.left, y);
      for (int x = s.left + 1; x < c.Width() - s.right; ++x)
        seams += !Near(PixelAt(c, x, y), first, 2.5 / 255);
    }
    EXPECT_EQ(seams, 0) << "the middle columns differ";
    if (!s.stretchesDown) continue;
    seams = 0;
    for (int x = 0; x < c.Width(); ++x) {
      Pixel first = PixelAt(c, x, s.top);
      for (int y = s.top + 1; y < c.Height() - s.bottom; ++y)
        seams += !Near(PixelAt(c, x, y), first, 2.5 / 255);
    }
    EXPECT_EQ(seams, 0) << "the middle rows differ";
  }
}

// The neutral pin avatar lies on a pin of any colour and must read as that pin's light cap,
// not as a grey sticker.
TEST(GeneratedSprites, DefaultAvatarTakesThePinsColour) {
  TempDir dir;
  Generate(Only({"Avatar frames"}), dir.Str(), Threads());
  Canvas avatar = LoadPng(Output(dir.Str()).PngFile("Sprites/defaultAvatar"));
  ASSERT_EQ(avatar.Width(), 256);
  EXPECT_LT(At(avatar, 0.01, 0.01).a, 0.05) << "the corners are not clear";
  for (int seat = 1; seat <= 4; ++seat) {
    SCOPED_TRACE(seat);
    Canvas pin(avatar.Width(), avatar.Height());
    SetColor(pin.Cr(), Seat(seat).base);
    cairo_paint(pin.Cr());
    cairo_set_source_surface(pin.Cr(), avatar.Surface(), 0, 0);
    cairo_paint(pin.Cr());
    // Away from the highlight, which is meant to be whiter.
    for (Pt f : {Pt{0.5, 0.5}, Pt{0.6, 0.6}, Pt{0.45, 0.65}}) {
      Pixel p = At(pin, f.x, f.y);
      // A hint of the colour is enough; a grey disc has none.
      EXPECT_EQ(SeatOfPixel(p, 0.05), seat) << "at " << f.x << ", " << f.y;
      EXPECT_GT(std::max({p.r, p.g, p.b}), 0.85) << "not a light cap at " << f.x << ", " << f.y;
    }
  }
}

TEST(GeneratedSprites, SeatSymbolsAreFourDifferentShapes) {
  TempDir dir;
  Generate(Only({"Shapes"}), dir.Str(), Threads());
  // The dark ink of each symbol, sampled on a grid.
  constexpr int kGrid = 48;
  std::vector<std::vector<bool>> ink;
  for (int seat = 1; seat <= 4; ++seat) {
    Canvas c = LoadPng(Output(dir.Str()).PngFile("Sprites/Shapes/" + std::to_string(seat)));
    ASSERT_GT(c.Width(), 0) << seat;
    EXPECT_LT(At(c, 0.01, 0.01).a, 0.05) << "the corners of symbol " << seat << " are not clear";
    // Light around the symbol, dark at its middle: it reads on dark and light pins alike.
    Pixel rim = At(c, 0.5, 0.12);
    EXPECT_GT(rim.a, 0.9) << seat;
    Pixel middle = At(c, 0.5, 0.55);
    EXPECT_LT(std::max({middle.r, middle.g, middle.b}), 0.25) << "no dark symbol " << seat;
    std::vector<bool> mask;
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        Pixel p = At(c, (x + 0.5) / kGrid, (y + 0.5) / kGrid);
        mask.push_back(p.a > 0.5 && std::max({p.r, p.g, p.b}) < 0.3);
      }
    }
    ink.push_back(std::move(mask));
  }
  for (std::size_t a = 0; a < ink.size(); ++a) {
    for (std::size_t b = a + 1; b < ink.size(); ++b) {
      int differ = 0;
      for (std::size_t i = 0; i < ink[a].size(); ++i) differ += ink[a][i] != ink[b][i];
      // Well beyond anti-aliasing: a twentieth of the picture is a different shape.
      EXPECT_GT(differ, kGrid * kGrid / 20) << "symbols " << a + 1 << " and " << b + 1;
    }
  }
}

TEST(GeneratedSprites, BackdropsCoverTheWholeScreen) {
  TempDir dir;
  Generate(Only({"Menu background", "Clubs"}), dir.Str(), Threads());
  Output out(dir.Str());
  std::vector<std::string> paths = {"Sprites/menuBackground"};
  for (int c = 1; c <= 18; ++c) paths.push_back("Clubs/" + std::to_string(c));
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    Canvas c = LoadPng(out.PngFile(p));
    ASSERT_GT(c.Width(), 0);
    int holes = 0;
    for (int y = 0; y < c.Height(); y += 7) {
      for (int x = 0; x < c.Width(); x += 7) holes += PixelAt(c, x, y).a < 1.0;
    }
    for (int x = 0; x < c.Width(); ++x) holes += PixelAt(c, x, c.Height() - 1).a < 1.0;
    EXPECT_EQ(holes, 0);
  }
}

// The build redraws the assets whenever the generator changes; the same code must give the same
// bytes, or every build would look like an asset change.
TEST(GeneratedSprites, DrawingTwiceGivesTheSameFiles) {
  TempDir a, b;
  std::vector<Job> jobs = Only({"Button icons", "Statistics", "Widgets", "Menu background",
                                "Avatar frames", "Interface", "Logo", "Badges"});
  Generate(jobs, a.Str(), Threads());
  Generate(jobs, b.Str(), 1);
  auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Output oa(a.Str()), ob(b.Str());
  for (const Job& j : jobs) {
    for (const std::string& p : j.outputs) {
      std::string first = bytes(oa.PngFile(p));
      EXPECT_FALSE(first.empty()) << p;
      EXPECT_EQ(first, bytes(ob.PngFile(p))) << p;
    }
  }
}

// A broad colour name for a pixel of a flag card, tolerant of the card's gloss and shade.
std::string ColourName(Pixel p) {
  double hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
  if (hi > 0.8 && (hi - lo) / hi < 0.15) return "white";
  if (hi <= 0 || (hi - lo) / hi < 0.4) return "grey";
  double d = hi - lo, h;
  if (hi == p.r) {
    h = std::fmod((p.g - p.b) / d + 6, 6.0) * 60;
  } else if (hi == p.g) {
    h = ((p.b - p.r) / d + 2) * 60;
  } else {
    h = ((p.r - p.g) / d + 4) * 60;
  }
  if (h < 15 || h >= 340) return "red";
  if (h < 45) return "orange";
  if (h < 70) return "yellow";
  if (h < 170) return "green";
  if (h < 270) return "blue";
  return "purple";
}

class Flags : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    Generate(Only({"Flags"}), dir->Str(), 1);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static Canvas Load(const std::string& code) {
    return LoadPng(Output(dir->Str()).PngFile(std::string("Sprites/Flags/") + code));
  }
  static inline TempDir* dir = nullptr;
};

// Two codes of one country share a picture; codes of different countries never do.
TEST_F(Flags, EveryLanguageHasItsCountrysFlag) {
  std::vector<Canvas> flags;
  for (const FlagCase& f : FlagCases()) {
    flags.push_back(Load(f.code));
    const Canvas& c = flags.back();
    ASSERT_EQ(c.Width(), 160) << f.code;
    ASSERT_EQ(c.Height(), 120) << f.code;
    // The grey card drawn for a missing picture has no strong colour; every one of these flags has.
    bool coloured = false;
    for (int y = 8; y < c.Height() - 8 && !coloured; y += 2) {
      for (int x = 8; x < c.Width() - 8 && !coloured; x += 2) {
        std::string name = ColourName(PixelAt(c, x, y));
        coloured = name != "white" && name != "grey";
      }
    }
    EXPECT_TRUE(coloured) << f.code << " is not drawn from a flag picture";
  }
  auto differing = [](const Canvas& a, const Canvas& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) n += !Near(PixelAt(a, x, y), PixelAt(b, x, y), 0.02);
    }
    return n;
  };
  const std::vector<FlagCase>& cases = FlagCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (std::size_t j = i + 1; j < cases.size(); ++j) {
      int n = differing(flags[i], flags[j]);
      if (std::string(cases[i].country) == cases[j].country) {
        EXPECT_EQ(n, 0) << cases[i].code << " and " << cases[j].code << " are both "
                        << cases[i].country;
      } else {
        EXPECT_GT(n, 160 * 120 / 50) << cases[i].code << " (" << cases[i].country << ") looks like "
                                     << cases[j].code << " (" << cases[j].country << ")";
      }
    }
  }
}

// The codes that are not country codes, checked against their country's flag colours at a few
// points (fractions of the card's width and height).
TEST_F(Flags, LanguageCodesShowTheRightCountry) {
  struct Probe {
    const char* code;
    double x, y;
    const char* colour;
  };
  const Probe probes[] = {
      // India: saffron, white and green bands.
      {"hi", 0.15, 0.2, "orange"},
      {"hi", 0.85, 0.2, "orange"},
      {"hi", 0.15, 0.5, "white"},
      {"hi", 0.15, 0.8, "green"},
      {"hi", 0.85, 0.8, "green"},
      // Indonesia: red over white.
      {"jw", 0.5, 0.25, "red"},
      {"jw", 0.5, 0.75, "white"},
      {"id", 0.5, 0.25, "red"},
      // Pakistan: a white band at the hoist, the rest green.
      {"ur", 0.1, 0.5, "white"},
      {"ur", 0.9, 0.15, "green"},
      {"ur", 0.9, 0.85, "green"},
      // United Kingdom: the red cross in the middle, blue fields in the corners.
      {"uk", 0.5, 0.5, "red"},
      {"uk", 0.2, 0.15, "blue"},
      {"uk", 0.8, 0.85, "blue"},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(ColourName(At(Load(p.code), p.x, p.y)), p.colour)
        << p.code << " at " << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace assetgen
