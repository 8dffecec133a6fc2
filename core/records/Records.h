#pragma once
// Every game-data record type and the access layer.
#include "core/records/CarRecord.h"
#include "core/records/ItemRecord.h"
#include "core/records/ItemTypeRecord.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/SceneDataRecord.h"
#include "core/records/StuntRecord.h"
#include "core/records/UnLockItemRecord.h"
#include "core/records/UnlockTypeRecord.h"
#include "core/records/UserDataRecord.h"
