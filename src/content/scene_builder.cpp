/*
 * Builds the main scene in a fixed sequence of steps and registers it by name. The content is
 * loaded once, at registration, and each load of the scene runs a new builder over it.
 */
#include "content/scene_builder.h"

#include <memory>

#include "content/text_asset_loader.h"
#include "platform/engine/scene_manager.h"
#include "platform/physics/physics_2d.h"

// Only a reference to the content is kept, so it must outlive the builder.
SceneBuilder::SceneBuilder(const GameContent& content) : content_(content), ui_(content.ui) {}

void SceneBuilder::Build() {
  // Balls pass through each other; the rule lives in the physics system.
  Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer, true);

  // Steps hand objects to later ones through member pointers that start null, so the order
  // matters.
  BuildTemplates();
  BuildCamera();
  BuildBackground();
  BuildWalls();
  BuildCannon();
  BuildBoundary();
  BuildManagers();
  BuildServices();
  BuildAds();

  BuildCanvas();
  BuildHud();
  BuildDock();
  BuildVideoOffers();
  BuildMessages();
  BuildOfflineWindow();
  BuildLevelUpWindow();
  BuildGameOverWindow();
  BuildSettingsWindow();
  BuildSplash();
  BuildPanelRules();
  BuildHitEffects();
  BuildMoments();
}

void BuildMainScene(const GameContent& content) {
  SceneBuilder builder(content);
  builder.Build();
}

void RegisterGameScenes(const std::string& assetsDir) {
  auto content = std::make_shared<const GameContent>(GameContent::Load(assetsDir));
  TextAssetLoader::RegisterAll(assetsDir);
  // The captured shared pointer keeps the content alive between loads.
  SceneManager::RegisterScene("main", [content] { BuildMainScene(*content); });
}
