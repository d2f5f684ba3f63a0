#pragma once

namespace engine {
class Config;
class Scene;
}  // namespace engine

namespace brisquel {

/// Hands the configuration file's developer settings (unlock sequence, time-out, codes) to the
/// built scene's code router; without them the developer codes stay inert. Problems in the
/// settings cost one error line each and never show a code.
void ApplyDeveloperConfig(engine::Scene& scene, const engine::Config& config);

}  // namespace brisquel
