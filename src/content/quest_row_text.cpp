/*
 * Captions a quest row with its progress, clamped between 0 and the target, and assigns the text
 * only when it differs.
 */
#include "content/quest_row_text.h"

#include <algorithm>
#include <string>

#include "economy/level.h"
#include "platform/ui/text.h"

void QuestRowText::Update() {
  if (!quest || !progressText) return;
  int32_t shown = std::clamp(quest->progression, 0, quest->allProgression);
  std::string text = std::to_string(shown) + " / " + std::to_string(quest->allProgression);
  if (progressText->text != text) progressText->text = text;
}
