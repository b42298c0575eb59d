// The footfall receiver on creature models: an animation event names one handler per creature
// kind, and the handler plays that kind's event for the ground under the model.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace client {

class Footsteptouch : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  void OnMessage(std::string_view method, std::string_view text) override;

  void ftMale();
  void ftFemale();
  void ftHoofed();
  void ftDragon();
  void ftFelidae();
  void ftdunk();
  void ftpig();
  void ftlion();
  void ftwolf();
  void ftBDragon();
  void ftCarpet() {}
  void ftMotobike() {}

  // The ground id under the model: 0 without detailed footsteps or without a grid.
  int GroundId() const;

 private:
  void PlayStep(std::string (*lookup)(int groundId));
};

}  // namespace client
