/*
 * Gives the shared colours their values, as red, green and blue from 0 to 255, with opacity last
 * where there is one.
 */
#include "ui/ZColors.h"

// Constant-initialised, so they hold their values before any other file's start-up code reads them.
constinit const eng::Color4B ZColors::WHITE4{255, 255, 255, 255};
// Yellow, green and orange exist in both forms with equal red, green and blue, so a change to one
// form belongs in the other too.
constinit const eng::Color4B ZColors::YELLOW4{255, 255, 0, 255};
constinit const eng::Color3B ZColors::YELLOW3{255, 255, 0};
constinit const eng::Color4B ZColors::GREEN4{157, 237, 95, 255};
constinit const eng::Color3B ZColors::GREEN3{157, 237, 95};
constinit const eng::Color4B ZColors::ORANGE4{247, 147, 30, 255};
constinit const eng::Color3B ZColors::ORANGE3{247, 147, 30};
constinit const eng::Color4B ZColors::RED4{241, 90, 36, 255};
constinit const eng::Color4B ZColors::TRANSPARENT_BLUE4{0, 0, 255, 35};
constinit const eng::Color4B ZColors::SEA_BLUE4{71, 152, 237, 255};
constinit const eng::Color4B ZColors::TRANSPARENT_GREY4{34, 34, 34, 160};
constinit const eng::Color3B ZColors::GREY3{80, 80, 80};
