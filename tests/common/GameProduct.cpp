// Every test program runs as the game does: its product is current before any test, so that settings,
// the log's threshold variable and the content folder are the game's, as in the program.
#include "app/ZApplication.h"
#include "engine/Product.h"

namespace {

const bool kProductCurrent = [] {
    eng::Product::makeCurrent(ZApplication::product());
    return true;
}();

}  // namespace
