// Anchors the game library so that it always has at least one translation unit.
namespace brisavel {
int gameLibraryVersion() { return 1; }
}  // namespace brisavel
