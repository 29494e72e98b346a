/*
 * Defines the destructor of the abstract race view out of line.
 */
#include "simulation/ZZoomableLayer.h"

ZZoomableLayer::~ZZoomableLayer() = default;
