// Every action of the engine, for code that builds animations.
#pragma once

#include "engine/Action.h"
#include "engine/ActionColor.h"
#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionGeometry.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
