#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/ProcessState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "localization/RateLocalization.h"
#include "services/RemoteServicesManager.h"
#include "support/TempDir.h"

namespace brisquel::localizationtest {

/// The language component on a small scene of its own, with every interface text wired and
/// showing "scene", an in-memory settings store, the central object with its remote services (so
/// analytics is logged), and text tables written into a fresh asset folder by each test.
struct LocalizationFixture : ::testing::Test {
  LocalizationFixture() {
    ResetProcessState();
    RateLocalization::ResetStatics();
    engine::Prefs::Install(&store);
    engine::Resources::SetRoots({dir.path});
    scene.BeginLoad();
    engine::GameObject& central = scene.CreateObject("GameManager");
    central.SetActive(false);
    GameManager::instance = &central.AddComponent<GameManager>();
    GameManager::instance->remoteServicesManager = &central.AddComponent<RemoteServicesManager>();
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.SetActive(false);
    localization = &canvas.AddComponent<Localization>();
    for (auto [name, field] : Fields()) {
      *field = &canvas.CreateChild(name).AddComponent<engine::Text>();
      (*field)->text = "scene";
    }
  }
  ~LocalizationFixture() override {
    engine::Prefs::Install(nullptr);
    engine::Resources::SetRoots({});
    RateLocalization::ResetStatics();
    ResetProcessState();
  }

  /// Every text of the component by its field name.
  std::vector<std::pair<const char*, engine::Text**>> Fields() {
    Localization& l = *localization;
    return {{"gameTitleTextQuit", &l.gameTitleTextQuit},
            {"gameLeaveText", &l.gameLeaveText},
            {"languageText", &l.languageText},
            {"equipmentText", &l.equipmentText},
            {"infoText", &l.infoText},
            {"quitGameText", &l.quitGameText},
            {"modeText", &l.modeText},
            {"optionsText", &l.optionsText},
            {"musicVolume", &l.musicVolume},
            {"sfxVolume", &l.sfxVolume},
            {"autoMove", &l.autoMove},
            {"rulesTypeText", &l.rulesTypeText},
            {"rulesText", &l.rulesText},
            {"privacyPolicyText", &l.privacyPolicyText}};
  }

  /// Writes a table as the game ships it: rows joined by CR alone.
  void WriteTable(const std::string& name, const std::vector<std::string>& rows,
                  const std::string& separator = "\r") {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? separator : "") + rows[i];
    auto file = dir.path / "Localization/Language" / (name + ".txt");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    engine::Resources::Clear();
  }

  /// A languages row whose every column names itself ("languageText" in column 2).
  static std::string LanguagesRow(const std::string& tag) {
    return tag + ";name;" + tag + "-language;;" + tag + "-equipment;" + tag + "-info;" + tag +
           "-quit;" + tag + "-mode;" + tag + "-options;;;;" + tag + "-music;" + tag + "-sfx;" +
           tag + "-auto;;" + tag + "-leave;" + tag + "-privacy";
  }
  static std::string RulesRow(const std::string& tag) {
    return tag + ";" + tag + "-heading:;" + tag + "-one;" + tag + "-two;" + tag + "-three";
  }
  /// A header and a row for each tag, in both tables.
  void WriteTables(const std::vector<std::string>& tags) {
    std::vector<std::string> languages = {"code;name;languageText"};
    std::vector<std::string> rules = {"code;rulesHeading"};
    for (auto& tag : tags) {
      languages.push_back(LanguagesRow(tag));
      rules.push_back(RulesRow(tag));
    }
    WriteTable("languages", languages);
    WriteTable("rules", rules);
  }

  std::string Text(const char* field) {
    for (auto [name, text] : Fields()) {
      if (std::string(name) == field) return (*text)->text;
    }
    ADD_FAILURE() << "no text " << field;
    return {};
  }

  testsupport::TempDir dir;
  engine::MemoryPrefsStore store;
  engine::Scene scene;
  Localization* localization = nullptr;
};

}  // namespace brisquel::localizationtest
