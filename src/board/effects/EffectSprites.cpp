/*
 * Loads the effect pictures through engine::Resources, with one shared helper building the paths
 * of the numbered sequences; nothing is cached here, so each call asks for its sprites again.
 */
#include "board/effects/EffectSprites.h"

#include <string>

namespace brisquel {

namespace {
template <std::size_t N>
std::array<engine::Handle<engine::Sprite>, N> Numbered(const std::string& folder) {
  std::array<engine::Handle<engine::Sprite>, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    // File names count from 1 and indices from 0: with N = 9, i = 8 loads "Sprites/Lightning/9".
    out[i] = engine::Resources::LoadSprite(folder + std::to_string(i + 1));
  }
  return out;
}
}  // namespace

std::array<engine::Handle<engine::Sprite>, 9> LightningFrames() {
  return Numbered<9>("Sprites/Lightning/");
}

engine::Handle<engine::Sprite> FlashPicture() {
  return engine::Resources::LoadSprite("Sprites/flash");
}

std::array<engine::Handle<engine::Sprite>, 8> FireworksFrames() {
  return Numbered<8>("Sprites/Fireworks/");
}

std::array<engine::Handle<engine::Sprite>, 8> CyclingIcons() {
  return Numbered<8>("Sprites/Icons/");
}

}  // namespace brisquel
