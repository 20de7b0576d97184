#include "platform/engine/clone_context.h"

#include <algorithm>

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

std::vector<CloneContext::Lists>& CloneContext::SpareLists() {
  static std::vector<Lists> spare;
  return spare;
}

CloneContext::CloneContext() : previous_(activeContext) {
  activeContext = this;
  std::vector<Lists>& spare = SpareLists();
  if (!spare.empty()) {
    lists_ = std::move(spare.back());
    spare.pop_back();
  }
}

CloneContext::~CloneContext() {
  activeContext = previous_;
  lists_.copies.clear();
  lists_.refs.clear();
  SpareLists().push_back(std::move(lists_));
}

CloneContext* CloneContext::Active() { return activeContext; }

void CloneContext::Map(const Object* original, Object* copy) { lists_.copies.emplace_back(Key(original->id()), copy); }

void CloneContext::RecordRef(RefBase* ref) { lists_.refs.push_back(ref); }

void CloneContext::ForgetRef(RefBase* ref) {
  // Mostly a temporary copy that dies soon after it was made: look from the end.
  std::vector<RefBase*>& refs = lists_.refs;
  for (size_t i = refs.size(); i-- > 0;)
    if (refs[i] == ref) {
      refs[i] = refs.back();
      refs.pop_back();
    }
}

void CloneContext::RemapRefs() {
  // Recording ends here: the copy's hooks (Awake) run after this and may
  // clone again with a context of their own.
  activeContext = previous_;
  std::vector<std::pair<uint64_t, Object*>>& copies = lists_.copies;
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A Ref recorded twice is re-aimed once: the second time it names the copy.
  for (RefBase* ref : lists_.refs) {
    const uint64_t key = Key(ref->targetId());
    auto it = std::lower_bound(copies.begin(), copies.end(), key,
                               [](const std::pair<uint64_t, Object*>& entry, uint64_t k) { return entry.first < k; });
    if (it != copies.end() && it->first == key) ref->Retarget(it->second);
  }
  lists_.refs.clear();
}
