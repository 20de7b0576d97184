#include "platform/engine/clone_context.h"

namespace {
CloneContext* activeContext = nullptr;

uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

RefBase::RefBase(const RefBase& other) : target_(other.target_), id_(other.id_) {
  if (activeContext) activeContext->RecordRef(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
  target_ = other.target_;
  id_ = other.id_;
  if (activeContext) activeContext->RecordRef(this);
  return *this;
}

RefBase::~RefBase() {
  if (activeContext) activeContext->ForgetRef(this);
}

CloneContext::CloneContext() : previous_(activeContext) { activeContext = this; }
CloneContext::~CloneContext() { activeContext = previous_; }

CloneContext* CloneContext::Active() { return activeContext; }

void CloneContext::Map(const Object* original, Object* copy) { copies_[Key(original->id())] = copy; }

void CloneContext::RemapRefs() {
  // Recording ends here: the copy's hooks (Awake) run after this and may
  // clone again with a context of their own.
  activeContext = previous_;
  for (RefBase* ref : refs_) {
    auto it = copies_.find(Key(ref->targetId()));
    if (it != copies_.end()) ref->Retarget(it->second);
  }
  refs_.clear();
}
