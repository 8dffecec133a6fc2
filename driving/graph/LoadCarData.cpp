/*
 * Copies a car's record into the graph's parameters in one step, then ends. With no record under
 * carName the parameters keep their earlier values, and the step still succeeds.
 */
#include "driving/graph/LoadCarData.h"

#include "core/records/CarRecord.h"
#include "core/records/RecordDataExtensions.h"

namespace Car {

void LoadCarData::OnExecute() {
    if (auto record = RecordDataExtensions::TryGetCustom<CarRecord>(carName.value())) {
        float level = static_cast<float>(record->nowLevel());
        // Level 0 gives the base value: speed 100 with speedAdd 5 at level 3 gives 115.
        oldspeed.set(record->speed() + record->speedAdd() * level);
        rotateForce.set(record->handl() + record->handlAdd() * level);
        // Current and maximum start equal, so the vehicle begins full.
        hp.set(record->hp());
        maxhp.set(record->hp());
        gas.set(record->gas());
        maxgas.set(record->gas());
    }
    EndAction(true);
}

void LoadCarData::Reflect(engine::TaskInfo<LoadCarData>& t) {
    t.param("carName", &LoadCarData::carName)
        .param("hp", &LoadCarData::hp)
        .param("maxhp", &LoadCarData::maxhp)
        .param("gas", &LoadCarData::gas)
        .param("maxgas", &LoadCarData::maxgas)
        .param("oldspeed", &LoadCarData::oldspeed)
        .param("rotateForce", &LoadCarData::rotateForce);
}

}  // namespace Car

ENGINE_TASK_AS(Car::LoadCarData, "Car.LoadCarData")
