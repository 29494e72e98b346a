/*
 * Defines the abstract view's virtual destructor, which needs no special work.
 */
#include "ZZoomableLayer.h"

ZZoomableLayer::~ZZoomableLayer() = default;
