#pragma once
// RaceManager: names the front runner of the race, the one who wears the
// crown, every frame while the race is on.
//
// Until somebody finishes, the front runner is the runner furthest down the
// track (the greatest world z, the track running along +z); of runners level
// with each other the one earlier in `runnersList` wins. From the first
// finish on it is the first finisher, for the rest of the race, however far
// the others run. The name is written into `currentFrontRunner` every frame
// (a write of the same runner notifies nobody, so listeners hear of changes
// only).
//
// One per scene. Bind OnRaceStart to the race-start channel; Reset must run
// before each race, as it is the only code that empties the finished list.

#include "platform/core/component.h"
#include "platform/shared/shared.h"

class RaceManager : public engine::Component {
 public:
  // Every runner of the race. Optional: while it is not set nothing is
  // written, whoever has finished. Entries that are gone (runners destroyed
  // with their level) or are not scene objects are passed over.
  engine::ObjectList* runnersList = nullptr;
  // Finishing order, index 0 first (the finish line's list). Required.
  engine::ObjectList* finishedRunnersList = nullptr;
  // The front runner, written every frame while tracking. Required.
  engine::SharedObject* currentFrontRunner = nullptr;
  // Tracking switch. Default false: nothing is written before OnRaceStart.
  bool canSetFrontRunner = false;

  // Starts tracking.
  void OnRaceStart() { canSetFrontRunner = true; }
  // Empties the finished list (its clear notification fires) and stops
  // tracking.
  void Reset();

  void DeclareReferences(engine::ReferenceCheck& check) const override;
  void Update() override;

 private:
  void SetFrontRunner();
};
