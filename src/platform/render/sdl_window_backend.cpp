#include "platform/render/sdl_window_backend.h"

struct SdlWindowBackend::Impl {};

SdlWindowBackend::SdlWindowBackend(int width, int height, const char*) : impl_(std::make_unique<Impl>()) {
  canvas_.Resize(width, height);
}
SdlWindowBackend::~SdlWindowBackend() = default;
bool SdlWindowBackend::isOpen() const { return false; }
bool SdlWindowBackend::isAccelerated() const { return false; }
void SdlWindowBackend::BeginFrame() { PumpEvents(); }
void SdlWindowBackend::Draw(const DrawList& list, const RenderView& view) { rasterizer_.Draw(list, view, canvas_); }
bool SdlWindowBackend::SavePng(const std::string& path) { return RenderBackend::SavePng(path); }
void SdlWindowBackend::PumpEvents() {}
