#pragma once
// AdUnits<T>: the units of one kind — one default unit and any number of
// named custom units in configured order. A request by name picks the first
// custom unit of exactly that name, or the default unit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adnetworks/ad_unit.h"

namespace AdNetworks {

class AdNetworksManager;

template <class T>
class AdUnits {
 public:
  AdUnits() : _adUnit(std::make_shared<T>()) {}

  T* adUnit() const { return _adUnit.get(); }
  const std::vector<std::shared_ptr<T>>& adUnitsCustom() const { return _adUnitsCustom; }
  /// Configuration: the default unit and the custom ones.
  void SetDefault(std::shared_ptr<T> unit) { _adUnit = std::move(unit); }
  void AddCustom(std::shared_ptr<T> unit) { _adUnitsCustom.push_back(std::move(unit)); }

  /// The default unit for "" or a name no custom unit has.
  T* GetAdUnit(const std::string& name) const {
    if (name.empty()) return _adUnit.get();
    for (const auto& unit : _adUnitsCustom)
      if (unit->name() == name) return unit.get();
    return _adUnit.get();
  }

  void Initialize(bool GDPRConcent, AdNetworksManager* caller) {
    _adUnit->Initialize(GDPRConcent, caller);
    for (const auto& unit : _adUnitsCustom) unit->Initialize(GDPRConcent, caller);
  }
  void Dispose() {
    _adUnit->Dispose();
    for (const auto& unit : _adUnitsCustom) unit->Dispose();
  }

  bool isShowing() const {
    return Any([](const T& unit) { return unit.loadStatus() == AdUnit::LoadStatus::showing; });
  }
  int32_t countersShow() const {
    return Sum([](const T& unit) { return unit.counterShow(); });
  }
  int32_t countersShowTotal() const {
    return Sum([](const T& unit) { return unit.counterShowTotal(); });
  }
  int32_t countersClick() const {
    return Sum([](const T& unit) { return unit.counterClick(); });
  }
  int32_t countersClickTotal() const {
    return Sum([](const T& unit) { return unit.counterClickTotal(); });
  }
  /// Rewarded kinds only.
  int32_t countersReward() const {
    return Sum([](const T& unit) { return unit.counterReward(); });
  }
  void CountersReset(bool isTotal) {
    _adUnit->CountersReset(isTotal);
    for (const auto& unit : _adUnitsCustom) unit->CountersReset(isTotal);
  }

  bool isNotReadyDebug() const { return _isNotReadyDebug; }
  void SetNotReadyDebug(bool isDebug) {
    _isNotReadyDebug = isDebug;
    _adUnit->isNotReadyDebug = isDebug;
    for (const auto& unit : _adUnitsCustom) unit->isNotReadyDebug = isDebug;
  }

 private:
  template <class Pred>
  bool Any(Pred pred) const {
    if (pred(*_adUnit)) return true;
    for (const auto& unit : _adUnitsCustom)
      if (pred(*unit)) return true;
    return false;
  }
  template <class Count>
  int32_t Sum(Count count) const {
    int32_t total = count(*_adUnit);
    for (const auto& unit : _adUnitsCustom) total += count(*unit);
    return total;
  }

  std::shared_ptr<T> _adUnit;
  std::vector<std::shared_ptr<T>> _adUnitsCustom;
  bool _isNotReadyDebug = false;
};

}  // namespace AdNetworks
