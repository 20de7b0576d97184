#pragma once
// Reads the colours of the interface (assets/ui.json).

#include "platform/ui/ui_theme.h"

class ContentNode;

/// Reads and checks ui.json.
UiTheme ReadUiTheme(const ContentNode& document);
