#pragma once

// The persistent object framework: objects described by a table of published properties,
// owned lists of them, and objects stored as one XML file.
#include "project/BaseProjConfig.h"
#include "project/BaseProjNotifyList.h"
#include "project/BaseProjObj.h"
#include "project/BaseProjObjList.h"
#include "project/BaseProjProps.h"
#include "project/BaseProjRegistry.h"
