/*
 * Turns one pointer snapshot per frame into handler calls. Process raycasts for the top graphic,
 * lets HandlerFor climb from it to a handler, then picks the calls from pressing_, pressTarget_
 * and inside_, which are kept between frames, and sends them through Send. The target is fixed
 * when the press begins, so drags and the release go to it even after the pointer has left it.
 */
#include "platform/ui/event_system.h"

#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace {
/// Calls one handler method; an error stops only that call, as hooks do.
template <class Call>
void Send(const Ref<Component>& target, const char* what, Call call) {
  // Tested anew for each call, so a handler that disables itself in OnPointerUp gets no
  // OnPointerClick after it.
  Component* c = target.get();
  // Like hooks, handlers on inactive objects or disabled components hear nothing.
  if (!c || !c->isActiveAndEnabled()) return;
  auto* handler = dynamic_cast<PointerHandler*>(c);
  if (!handler) return;
  try {
    call(*handler);
  } catch (const std::exception& error) {
    Log::Error(std::string(what) + " of '" + c->name() + "' stopped by an error: " + error.what());
  } catch (...) {
    Log::Error(std::string(what) + " of '" + c->name() + "' stopped by an error");
  }
}
}  // namespace

EventSystem* EventSystem::current() {
  CanvasSystem* canvases = CanvasSystem::current();
  return canvases ? &canvases->eventSystem() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
  EventSystem* events = current();
  return events && events->overUI_;
}

Graphic* EventSystem::hoveredGraphic() const { return hovered_.get(); }
Component* EventSystem::pressTarget() const { return pressTarget_.get(); }

// Disabled components are passed over, so a press on a disabled button can reach a handler further
// up. On one object the first match in component order wins.
Component* EventSystem::HandlerFor(Graphic* graphic) {
  for (Transform* t = graphic->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
  }
  return nullptr;
}

void EventSystem::Process(const PointerFrame& frame) {
  pressCaught_ = false;
  Graphic* top = frame.present ? canvases_.Raycast(frame.position) : nullptr;
  overUI_ = top != nullptr;
  hovered_ = top;
  Ref<Component> under = top ? HandlerFor(top) : nullptr;

  // Movement counts only during a press; hovering leaves the delta at zero.
  data_.delta = pressing_ ? frame.position - lastPosition_ : Vector2{};
  data_.position = frame.position;
  lastPosition_ = frame.position;

  if (frame.pressed) {
    pressing_ = true;
    data_.pressPosition = frame.position;
    data_.delta = {};
    pressCaught_ = top != nullptr;
    pressTarget_ = under;
    inside_ = under;
    Send(pressTarget_, "OnPointerEnter", [&](PointerHandler& h) { h.OnPointerEnter(data_); });
    Send(pressTarget_, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(data_); });
  } else if (pressing_ && frame.held && pressTarget_) {
    // A null `under` never matches here, because the branch requires a live target; sliding onto
    // empty space therefore counts as leaving.
    bool nowInside = under.get() == pressTarget_.get();
    bool wasInside = inside_.get() != nullptr;
    if (nowInside != wasInside) {
      inside_ = nowInside ? pressTarget_ : Ref<Component>();
      if (nowInside)
        Send(pressTarget_, "OnPointerEnter", [&](PointerHandler& h) { h.OnPointerEnter(data_); });
      else
        Send(pressTarget_, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(data_); });
    }
    if (!(data_.delta == Vector2{})) Send(pressTarget_, "OnDrag", [&](PointerHandler& h) { h.OnDrag(data_); });
  }

  // Not an else of the press branch: a tap that starts and ends within one frame gets Enter, Down,
  // Up, Click and Exit in this one call.
  if (frame.released && pressing_) {
    Ref<Component> target = pressTarget_;
    Send(target, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(data_); });
    if (target && under.get() == target.get())
      Send(target, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(data_); });
    if (inside_) Send(inside_, "OnPointerExit", [&](PointerHandler& h) { h.OnPointerExit(data_); });
    pressing_ = false;
    pressTarget_ = nullptr;
    inside_ = nullptr;
  }
  // A hold that vanishes without a release ends here, with no Up or Click.
  if (!frame.held && !frame.released) pressing_ = false;
}
