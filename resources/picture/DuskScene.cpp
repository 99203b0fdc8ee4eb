#include "resources/picture/DuskScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The scene is laid out on a 320 by 200 grid and scaled to the size asked.
constexpr float DESIGN_WIDTH = 320;
constexpr float DESIGN_HEIGHT = 200;
constexpr float HORIZON_Y = 140;
constexpr float SUN_X = 214;
constexpr float SUN_Y = 111;
constexpr float SUN_RADIUS = 14;
// The sky value runs from 0 (zenith) past 1 (horizon) into the sun's glow.
constexpr float SKY_MAX = 1.32f;
constexpr int SUPERSAMPLE = 4;

// Palette layout: one ramp per part of the scene.
constexpr int SKY_FIRST = 0;
constexpr int SKY_COUNT = 160;
constexpr int STAR_FIRST = SKY_FIRST + SKY_COUNT;
constexpr int STAR_COUNT = 12;
constexpr int HILL_FIRST = STAR_FIRST + STAR_COUNT;
constexpr int HILL_LAYERS = 3;
constexpr int HILL_COUNT = 28;
static_assert(HILL_FIRST + HILL_LAYERS * HILL_COUNT == PALETTE_SIZE);

struct Wave {
  float Amplitude;
  float Frequency;
  float Phase;
};

// One ridge of hills: a sum of waves about a base line, coloured from its
// crest down into the mist that fills the valley before the next ridge.
struct HillLayer {
  float Base;
  std::array<Wave, 3> Waves;
  Rgb Crest;
  Rgb Foot;
  float Depth;  // how far below the crest the colour reaches Foot
};

constexpr std::array<HillLayer, HILL_LAYERS> HILLS = {{
    {126, {{{6.0f, 0.021f, 0.5f}, {4.0f, 0.047f, 2.1f}, {1.5f, 0.110f, 1.0f}}},
     {120, 66, 110}, {200, 112, 124}, 20},
    {148, {{{9.0f, 0.017f, 4.0f}, {5.0f, 0.041f, 0.3f}, {2.0f, 0.090f, 2.7f}}},
     {66, 34, 76}, {132, 66, 102}, 24},
    {172, {{{12.0f, 0.013f, 1.7f}, {6.0f, 0.037f, 5.1f}, {2.0f, 0.080f, 0.9f}}},
     {30, 17, 42}, {12, 7, 22}, 30},
}};

// Pines standing on the nearest ridge, in its crest colour.
struct Pine {
  float X;
  float Height;
};

constexpr std::array<Pine, 7> PINES = {{
    {33, 17}, {43, 24}, {51, 15}, {60, 20}, {270, 16}, {281, 23}, {291, 14},
}};
constexpr int PINE_TIERS = 3;

struct SkyKey {
  float At;
  Rgb Colour;
};

constexpr std::array<SkyKey, 8> SKY_KEYS = {{
    {0.00f, {10, 12, 40}},
    {0.30f, {34, 28, 82}},
    {0.55f, {92, 50, 120}},
    {0.75f, {180, 82, 118}},
    {0.90f, {236, 130, 96}},
    {1.00f, {252, 174, 102}},
    {1.15f, {255, 218, 150}},
    {SKY_MAX, {255, 246, 222}},
}};

constexpr Rgb STAR_WHITE = {236, 238, 255};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

float SmoothStep(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Rgb SkyColour(float s) {
  s = std::clamp(s, 0.0f, SKY_MAX);
  for (std::size_t i = 1; i < SKY_KEYS.size(); ++i) {
    if (s <= SKY_KEYS[i].At) {
      const SkyKey& lo = SKY_KEYS[i - 1];
      const SkyKey& hi = SKY_KEYS[i];
      return Mix(lo.Colour, hi.Colour, SmoothStep(lo.At, hi.At, s));
    }
  }
  return SKY_KEYS.back().Colour;
}

float SkyValue(float x, float y) {
  float height = std::clamp(y / HORIZON_Y, 0.0f, 1.0f);
  float base = std::pow(height, 1.5f);
  float d = std::hypot(x - SUN_X, y - SUN_Y);
  if (d < SUN_RADIUS) {
    // Limb darkening: the disc is palest at its centre.
    float r = d / SUN_RADIUS;
    return SKY_MAX - 0.09f * r * r * r * r;
  }
  float glow = 0.22f * std::exp(-(d - SUN_RADIUS) / 10.0f) + 0.24f * std::exp(-d / 60.0f);
  float band = 0.12f * std::exp(-std::abs(x - SUN_X) / 110.0f) * base;
  // Kept below the disc, so the sun's rim stands out from its glow.
  return std::min(base + glow * (0.35f + 0.65f * base) + band, SKY_MAX - 0.2f);
}

float Ridge(const HillLayer& layer, float x) {
  float y = layer.Base;
  for (const Wave& wave : layer.Waves) {
    y += wave.Amplitude * std::sin(wave.Frequency * x + wave.Phase);
  }
  return y;
}

Rgb HillColour(const HillLayer& layer, float t) {
  return Mix(layer.Crest, layer.Foot, t);
}

bool PineCovers(const Pine& pine, float x, float y) {
  float foot = Ridge(HILLS[HILL_LAYERS - 1], pine.X) + 3;
  float rise = (foot - y) / pine.Height;
  if (rise < 0 || rise > 1) {
    return false;
  }
  float dx = std::abs(x - pine.X);
  if (rise < 0.12f) {
    return dx < 0.7f;  // the trunk
  }
  // Each tier flares out at its bottom; the tree narrows to its tip.
  float tier = rise * PINE_TIERS - std::floor(rise * PINE_TIERS);
  float halfWidth = pine.Height * 0.36f * (1 - rise) * (0.55f + 0.45f * (1 - tier));
  return dx < halfWidth;
}

Rgb SceneColour(float x, float y) {
  for (const Pine& pine : PINES) {
    if (PineCovers(pine, x, y)) {
      return HILLS[HILL_LAYERS - 1].Crest;
    }
  }
  // The nearest ridge that lies above the point hides everything behind it.
  for (int k = HILL_LAYERS - 1; k >= 0; --k) {
    const HillLayer& layer = HILLS[k];
    float crest = Ridge(layer, x);
    if (y >= crest) {
      return HillColour(layer, SmoothStep(0, layer.Depth, y - crest));
    }
  }
  return SkyColour(SkyValue(x, y));
}

// A small deterministic generator, so the picture is the same on every build.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : State(seed) {}
  float Next() {
    State = State * 1664525u + 1013904223u;
    return static_cast<float>(State >> 8) / static_cast<float>(1u << 24);
  }

 private:
  std::uint32_t State;
};

// Soft stars over the upper sky, fading out as the sky brightens.
void AddStars(std::vector<Rgb>& image, int width, int height, float scaleX, float scaleY) {
  constexpr int STARS = 90;
  Lcg random(0x5EED1234u);
  for (int i = 0; i < STARS; ++i) {
    float sx = random.Next() * DESIGN_WIDTH;
    float sy = 3 + std::pow(random.Next(), 1.4f) * HORIZON_Y * 0.75f;
    float brightness = 0.25f + 0.75f * std::pow(random.Next(), 3.0f);
    float radius = 0.45f + 0.55f * brightness;
    float fade = 1 - SmoothStep(0.30f, 0.70f, SkyValue(sx, sy));
    if (fade <= 0 || sy >= Ridge(HILLS[0], sx) - 2) {
      continue;
    }
    float px = sx / scaleX;
    float py = sy / scaleY;
    for (int y = static_cast<int>(py) - 2; y <= static_cast<int>(py) + 2; ++y) {
      for (int x = static_cast<int>(px) - 2; x <= static_cast<int>(px) + 2; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
          continue;
        }
        float d2 = (x + 0.5f - px) * (x + 0.5f - px) + (y + 0.5f - py) * (y + 0.5f - py);
        float a = brightness * fade * std::exp(-d2 / (radius * radius));
        Rgb& pixel = image[static_cast<std::size_t>(y) * width + x];
        pixel = Mix(pixel, STAR_WHITE, std::min(a, 1.0f));
      }
    }
  }
}

}  // namespace

std::vector<Rgb> RenderDuskScene(int width, int height) {
  std::vector<Rgb> image(static_cast<std::size_t>(width) * height);
  float scaleX = DESIGN_WIDTH / width;
  float scaleY = DESIGN_HEIGHT / height;
  constexpr float WEIGHT = 1.0f / (SUPERSAMPLE * SUPERSAMPLE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb sum;
      for (int j = 0; j < SUPERSAMPLE; ++j) {
        for (int i = 0; i < SUPERSAMPLE; ++i) {
          float sx = (x + (i + 0.5f) / SUPERSAMPLE) * scaleX;
          float sy = (y + (j + 0.5f) / SUPERSAMPLE) * scaleY;
          Rgb c = SceneColour(sx, sy);
          sum = {sum.R + c.R * WEIGHT, sum.G + c.G * WEIGHT, sum.B + c.B * WEIGHT};
        }
      }
      image[static_cast<std::size_t>(y) * width + x] = sum;
    }
  }
  AddStars(image, width, height, scaleX, scaleY);
  return image;
}

Palette DuskScenePalette() {
  Palette palette;
  for (int i = 0; i < SKY_COUNT; ++i) {
    palette[SKY_FIRST + i] = SkyColour(SKY_MAX * i / (SKY_COUNT - 1));
  }
  Rgb starSky = SkyColour(0.2f);
  for (int i = 0; i < STAR_COUNT; ++i) {
    palette[STAR_FIRST + i] = Mix(starSky, STAR_WHITE, static_cast<float>(i + 1) / STAR_COUNT);
  }
  for (int k = 0; k < HILL_LAYERS; ++k) {
    for (int i = 0; i < HILL_COUNT; ++i) {
      palette[HILL_FIRST + k * HILL_COUNT + i] =
          HillColour(HILLS[k], static_cast<float>(i) / (HILL_COUNT - 1));
    }
  }
  return palette;
}
